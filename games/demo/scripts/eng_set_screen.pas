// Every screen switch fades the music out; the menu starts its theme again
// on its next tick.
KWDB.MENU.MUSICNOTE.MUSICON := 0;
STOPMUZ(0);
