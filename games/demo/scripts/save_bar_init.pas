// The garden's saved game lives in the player's own folder. The game as it
// starts is kept too, for Reset.
KWDB.FILERS := 'garden_start.sav';
SAVESTATE;
KWDB.FILERS := 'garden.sav';
