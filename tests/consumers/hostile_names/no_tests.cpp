// A harness program that declares no test, as one whose test files were left
// out of its build: its listing fails, since nothing could be discovered.
