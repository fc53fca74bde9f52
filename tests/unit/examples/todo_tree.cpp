// The to-do example is a program of one file, built alone by README's
// pkg-config line; its tree is reached here by compiling it with its main
// renamed.
#define main todo_main
#include "todo/todo.cpp"
