// The game as it started: every gem hidden again, none found. The saved
// game stays, for Restore.
ANIM := 1;
KWDB.FILERS := 'garden_start.sav';
LOADSTATE;
KWDB.FILERS := 'garden.sav';
KWDB.GARDEN.SAVEBAR.SAVENOTE.TEXT := "Saves.Restarted";
