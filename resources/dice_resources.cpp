// Placeholder until the dice pictures are embedded.
