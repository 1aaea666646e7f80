10 rem this is a long comment with many many words in it
20 Rem Another one with quite a lot of words in it too ok
30 END
