// The wave is drawn at the size the gnome has where he stopped; writing
// Morph builds the frames again with that size.
S := KWDB.MEADOW.ANIMGNOME.ANIMHIT.SCALE;
WAVE1.GNOME.SCALE := S;
WAVE2.GNOME.SCALE := S;
WAVE3.GNOME.SCALE := S;
WAVE4.GNOME.SCALE := S;
WAVE5.GNOME.SCALE := S;
MORPH := FALSE;
