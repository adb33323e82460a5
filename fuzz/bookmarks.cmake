corvane_fuzz(bookmarks LIBS engine)
