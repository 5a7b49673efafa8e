#include <cstdio>
int main() { std::puts("uso: sped-bench <comando>"); return 1; }
