// Faults of the records file, as a table: the game goes on, the player is told once, and the
// file is whole afterwards.
