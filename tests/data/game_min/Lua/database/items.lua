return { sword = 1 }
