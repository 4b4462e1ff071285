ANIM := 1;
