// Answers a listing request with a listing whose third line (its second test) cannot be
// used: cut short, as a program that dies while listing would leave it, or
// (built with NUL_NAME) naming a test with a NUL character, which no CTest
// command line can pass on.
#include <cstdio>

int main() {
#ifdef NUL_NAME
  const char* second =
      "{\"type\":\"test\",\"event\":\"discovered\",\"name\":\"nul\\\\\\u0000name\",\"ignore\":"
      "false,"
      "\"source_path\":\"garbled_listing.cpp\",\"start_line\":1}\n";
#else
  const char* second = "{\"type\":\"test\",\"event\":\"discovered\",\"name\":\"cut;[short\n";
#endif
  std::fputs("{\"type\":\"suite\",\"event\":\"discovery\"}\n", stdout);
  std::fputs(
      "{\"type\":\"test\",\"event\":\"discovered\",\"name\":\"whole\",\"ignore\":false,"
      "\"source_path\":\"garbled_listing.cpp\",\"start_line\":1}\n",
      stdout);
  std::fputs(second, stdout);
  std::fputs("{\"type\":\"suite\",\"event\":\"completed\",\"tests\":2}\n", stdout);
  return 0;
}
