-- Transition flags of the screen's fades and slides.
kCrossFade = 0x80
kSlideFromLeft = 0x20 + 6
