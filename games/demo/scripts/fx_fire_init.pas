{ The fire has been burning a while when the meadow comes into view: two
  seconds of its particles at once. }
PROCEF(SELF, 60);
