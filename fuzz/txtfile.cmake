corvane_fuzz(txtfile LIBS engine)
