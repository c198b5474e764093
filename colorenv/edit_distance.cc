// Edit distance, for the keyword suggestion.
#include "colorenv/edit_distance.h"

#include "common/text.h"

namespace colors {

// Finds the keyword nearest to a mistyped word by filling a table where d[i][j] is the cost of
// turning the word's first i bytes into the keyword's first j. nearest_keyword tries a two-byte
// word as a key first, then measures it against each row of db_keywords. Only the word is put in
// upper case, so the keywords must already be in capitals.
std::size_t edits_between(std::string_view word, std::string_view keyword, std::size_t limit) {
  constexpr std::size_t longest = 24;
  if (word.size() > longest || keyword.size() > longest)
    return limit + 1;
  // Each edit changes the length by one at most, so a greater difference in length settles it
  // without the table.
  const std::size_t distance = word.size() > keyword.size() ? word.size() - keyword.size()
                                                             : keyword.size() - word.size();
  if (distance > limit)
    return limit + 1;
  std::size_t d[longest + 1][longest + 1];
  for (std::size_t i = 0; i <= word.size(); ++i)
    d[i][0] = i;
  for (std::size_t j = 0; j <= keyword.size(); ++j)
    d[0][j] = j;
  for (std::size_t i = 1; i <= word.size(); ++i)
    for (std::size_t j = 1; j <= keyword.size(); ++j) {
      const char a = ascii_toupper(word[i - 1]);
      const char b = keyword[j - 1];
      std::size_t best = d[i - 1][j - 1] + (a == b ? 0 : 1);
      best = d[i - 1][j] + 1 < best ? d[i - 1][j] + 1 : best;
      best = d[i][j - 1] + 1 < best ? d[i][j - 1] + 1 : best;
      // A swap costs one: for FIEL and FILE, d[4][4] is d[2][2] + 1 = 1, where two changes would
      // make 2.
      if (i > 1 && j > 1 && a == keyword[j - 2] && ascii_toupper(word[i - 2]) == b &&
          d[i - 2][j - 2] + 1 < best)
        best = d[i - 2][j - 2] + 1;
      d[i][j] = best;
    }
  return d[word.size()][keyword.size()];
}

// Of keywords as near, one of the word's length (two letters swapped) wins.
const db_keyword *nearest_keyword(std::string_view word) {
  // The LS_COLORS key of a keyword, typed in its place (fi for FILE).
  if (word.size() == 2) {
    const char key[] = {ascii_tolower(word[0]), ascii_tolower(word[1])};
    if (const db_keyword *row = keyword_for_key(std::string_view(key, 2)))
      return row;
  }
  const std::size_t limit = word.size() <= 4 ? 1 : 2;
  const db_keyword *best = nullptr;
  std::size_t best_edits = limit + 1;
  for (const db_keyword &row : db_keywords) {
    const std::size_t edits = edits_between(word, row.keyword, limit);
    // best_edits starts one past the limit, so a tie counts only once a keyword within the limit
    // is held.
    if (edits < best_edits ||
        (edits == best_edits && best != nullptr && row.keyword.size() == word.size() &&
         best->keyword.size() != word.size())) {
      best = &row;
      best_edits = edits;
    }
  }
  return best;
}

}  // namespace colors
