// Entry point of the game binary.
int main() { return 0; }
