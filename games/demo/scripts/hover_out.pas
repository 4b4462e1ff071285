ANIM := 0;
