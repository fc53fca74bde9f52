// Catch2's own main, a file of its own as Catch2's users build it.
#define CATCH_CONFIG_MAIN
#include <catch2/catch.hpp>
