// The menu's theme starts (fading in) on the first tick of the menu after
// every screen switch; the switch itself fades all music out.
IF MUSICON <> 1 THEN
BEGIN
  MUSICON := 1;
  PLAYMUZ('Menu.Theme');
END;
