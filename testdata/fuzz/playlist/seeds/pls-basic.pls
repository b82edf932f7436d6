[playlist]
NumberOfEntries=3
File1=a.mp3
Title1=A
Length1=10
File2=Sub Dir/b.MP2
File3=c.mp1
Version=2
