// Answers a listing request with a listing whose second line is cut short,
// as a program that dies while listing would leave it.
#include <cstdio>

int main() {
  std::fputs(
      "{\"type\":\"test\",\"event\":\"discovered\",\"name\":\"whole\",\"ignore\":false,"
      "\"source_path\":\"garbled_listing.cpp\",\"start_line\":1}\n"
      "{\"type\":\"test\",\"event\":\"discovered\",\"name\":\"cut;[short\n"
      "{\"type\":\"suite\",\"event\":\"completed\",\"tests\":2}\n",
      stdout);
  return 0;
}
