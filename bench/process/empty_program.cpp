// The floor for a whole run of bigdeal as a process: a program that does nothing, linked
// against the same system libraries as the core, so that starting it costs what loading them
// costs.
int main() {
    return 0;
}
