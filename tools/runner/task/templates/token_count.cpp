// The number of tokens of `text`: runs of bytes other than spaces and line
// breaks, as long as they go.
long long token_count(const std::string& text) {
  long long tokens = 0;
  bool in_token = false;
  for (char ch : text) {
    const bool blank = ch == ' ' || ch == '\n';
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  return tokens;
}
