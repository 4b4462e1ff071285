// The gnome's walk moved on a frame: the invisible picture that takes his
// clicks follows him (his feet, his size).
KWDB.MEADOW.ANIMGNOME.ANIMHIT.X := ROUND(KEYX);
KWDB.MEADOW.ANIMGNOME.ANIMHIT.Y := ROUND(KEYY + 64 * KEYSCALE);
KWDB.MEADOW.ANIMGNOME.ANIMHIT.SCALE := KEYSCALE;
