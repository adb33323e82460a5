corvane_fuzz(dusmora_userwords LIBS dusmora)
