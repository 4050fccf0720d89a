// Looks for a password wherever the code under test might leave it: in heap blocks as they are freed, in those that
// stay, in variables and in the debug log. It knows the text as UCS-2 and as ASCII, in both cases.
#pragma once

#include <string>
#include <string_view>

class SecretWatch {
 public:
  // One at a time. Type the secret from a literal: a test's own copy on the heap would be found too.
  explicit SecretWatch(std::u16string_view secret);
  ~SecretWatch();

  // Where it was seen; empty when nowhere.
  std::string Findings() const;
};
