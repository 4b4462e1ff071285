TEXT := GETTEXT('Sound.Music') + ' ' + GETINI('Def', 'Muz', '50') + '%';
