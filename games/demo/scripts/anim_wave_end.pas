// The wave is over: the gnome walks on from where he stopped.
VIS := FALSE;
KWDB.MEADOW.ANIMGNOME.ANIMHIT.VIS := TRUE;
ANIMPLAY(KWDB.MEADOW.ANIMGNOME.ANIMWALK);
