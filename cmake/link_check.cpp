// The entry of a library's link check (cmake/QuorblixOptions.cmake): the
// library's objects are linked whole beside it, and nothing runs.
int main() { return 0; }
