[playlist]
NumberOfEntries=2147483647
File2147483647=a.mp3
File1=C:\drive.mp3
