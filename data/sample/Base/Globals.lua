-- Values every script of the game reads.
kScreenWidth = 800
kScreenHeight = 600
