// Run by kwscript without a game: general and engine functions are there;
// those that need a game do nothing, and SetIni fails the call.
A := IntToStr(5);
B := GetText('Title');
C := GetIni('Def', 'Muz', '50');
D := DelFile('save.rs');
E := GoToURL('http://example.org');
PlaySnd('Menu.Click');
PlayMuz('Menu.Theme');
StopMuz(0);
F := MoveTo(KWDB, 1, 2);
G := GetAlpha(KWDB, 0, 0);
Update(KWDB);
ImStarsR(KWDB, 10, 0, 1, 0, 0, 0, 0, 0, 0);
H := Format('%d of %d', 3, 7);
SetIni('Def', 'Muz', '60');
I := 1;
