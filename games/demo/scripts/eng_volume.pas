// A volume button: the music volume moves by the button's Tag (-10 or 10),
// is kept in the player's settings and applied to the playing music; the
// note sprays stars.
ANIM := 1;
PLAYSND('Menu.Click');
V := STRTOINT(GETINI('Def', 'Muz', '50')) + STRTOINT(TAG);
IF V < 0 THEN V := 0;
IF V > 100 THEN V := 100;
SETINI('Def', 'Muz', INTTOSTR(V));
KWDB.VOLMUZ := V;
PARENT.MUSICLABEL.TEXT := GETTEXT('Sound.Music') + ' ' + INTTOSTR(V) + '%';
IMSTARSR(PARENT, 80, 160, 0.5, 40, -0.012, 0, 5, -0.7, -1.6, 0);
IMSTARSR(PARENT, 80, 160, 0.5, 40, -0.012, 0, -5, 0.7, -1.3, 2);
