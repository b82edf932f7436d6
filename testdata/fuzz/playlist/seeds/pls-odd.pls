; comment
[other]
File1=d.wav
[ PlayList ]
numberofentries = "4"
file4 = 'c.mp1'
FILE1=a.mp3
File1=ignored.mp3
File0=a.mp3
File02=a.mp3
File2=
File9999999999=a.mp3
=novalue
noequals
[playlist]
File3=a.mp3
[unclosed
File1=x