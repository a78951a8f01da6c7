// A library that the tests load at run time.
extern "C" int VarnokTestModuleAnswer() {
    return 42;
}
