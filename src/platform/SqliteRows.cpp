#include "platform/SqliteRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace {

constexpr int kJsonColumn = kSqliteRowsColumns;   // the hidden arguments follow the value columns
constexpr int kKeysColumn = kSqliteRowsColumns + 1;
constexpr int kByFirstColumn = 1;   // the plan's number for rows handed over in their first column's order

struct Cell {
  enum Type : unsigned char { Null, Integer, Real, Text } type = Null;
  sqlite3_int64 integer = 0;
  double real = 0;
  size_t offset = 0, length = 0;   // Text: its bytes in the cursor's text buffer
};

// A parse of one bound array: the rows' cells, keys.size() per row.
class Parser {
public:
  Parser(std::string_view json, const std::vector<std::string>& keys, std::vector<Cell>& cells, std::string& texts)
      : s_(json), keys_(keys), cells_(cells), texts_(texts) {
    // A key named by two columns fills the first of them.
    for (size_t k = 0; k < keys.size(); ++k) {
      size_t first = k;
      for (size_t j = 0; j < k; ++j)
        if (keys[j] == keys[k]) {
          first = j;
          break;
        }
      firstOf_.push_back(first);
    }
  }

  // Empty when the text was read whole; else why not.
  std::string run() {
    skipBlanks();
    if (!take('[')) return "lorvan_rows: not a JSON array";
    skipBlanks();
    if (take(']')) return finished();
    for (;;) {
      if (!object()) return error_.empty() ? "lorvan_rows: malformed JSON" : error_;
      skipBlanks();
      if (take(']')) return finished();
      if (!take(',')) return "lorvan_rows: malformed JSON";
      skipBlanks();
    }
  }

private:
  std::string finished() {
    skipBlanks();
    return at_ == s_.size() ? std::string() : "lorvan_rows: malformed JSON";
  }
  bool take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void skipBlanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }

  bool object() {
    if (!take('{')) return false;
    const size_t row = cells_.size();
    cells_.resize(row + keys_.size());
    skipBlanks();
    if (take('}')) return true;
    std::string key;
    for (size_t expected = 0;; ++expected) {
      if (!keyText(key)) return false;
      skipBlanks();
      if (!take(':')) return false;
      skipBlanks();
      // The first column of that key takes the value; a key named by no column is read and dropped.
      // Our own arrays name the keys in the columns' order, so that one is tried first.
      Cell* cell = nullptr;
      if (expected < keys_.size() && keys_[expected] == keyView_) {
        cell = &cells_[row + firstOf_[expected]];
      } else {
        for (size_t k = 0; k < keys_.size(); ++k)
          if (keys_[k] == keyView_) {
            cell = &cells_[row + k];
            break;
          }
      }
      Cell dropped;
      if (!value(cell ? *cell : dropped)) return false;
      skipBlanks();
      if (take('}')) return true;
      if (!take(',')) return false;
      skipBlanks();
    }
  }

  // A key name, viewed in place when it has no escapes (in `key` otherwise): keyView_.
  bool keyText(std::string& key) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    const size_t start = at_ + 1;
    size_t end = start;
    while (end < s_.size() && s_[end] != '"' && s_[end] != '\\') ++end;
    if (end < s_.size() && s_[end] == '"') {
      keyView_ = s_.substr(start, end - start);
      at_ = end + 1;
      return true;
    }
    key.clear();
    if (!string(key)) return false;
    keyView_ = key;
    return true;
  }

  bool value(Cell& cell) {
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '"') {
      const size_t start = texts_.size();
      if (!string(texts_)) return false;
      cell = Cell{Cell::Text, 0, 0, start, texts_.size() - start};
      return true;
    }
    if (word("null")) {
      cell = Cell{};
      return true;
    }
    if (word("true") || word("false")) {
      cell = Cell{Cell::Integer, c == 't' ? 1 : 0};
      return true;
    }
    if (c == '{' || c == '[') {
      // Nested values are not ours to send: say so rather than guess.
      error_ = "lorvan_rows: nested JSON values are not read";
      return false;
    }
    return number(cell);
  }

  bool word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  // A JSON number as json_extract reads it: an integer while it has no fraction or exponent and
  // fits 64 bits, else a real.
  bool number(Cell& cell) {
    const size_t start = at_;
    bool integral = true;
    take('-');
    while (at_ < s_.size()) {
      const char c = s_[at_];
      if (c >= '0' && c <= '9') {
        ++at_;
      } else if (c == '.' || c == 'e' || c == 'E' || ((c == '+' || c == '-') && at_ > start)) {
        integral = false;
        ++at_;
      } else {
        break;
      }
    }
    if (at_ == start || (at_ == start + 1 && s_[start] == '-')) return false;
    const char* first = s_.data() + start;
    const char* last = s_.data() + at_;
    if (integral) {
      sqlite3_int64 v = 0;
      const std::from_chars_result r = std::from_chars(first, last, v);
      if (r.ec == std::errc() && r.ptr == last) {
        cell = Cell{Cell::Integer, v};
        return true;
      }
    }
    double v = 0;
    const std::from_chars_result r = std::from_chars(first, last, v);
    if (r.ptr != last) return false;
    // Beyond a double's range it reads as infinity or zero, as json_extract reads it.
    if (r.ec == std::errc::result_out_of_range) v = std::strtod(std::string(first, last).c_str(), nullptr);
    else if (r.ec != std::errc()) return false;
    cell = Cell{Cell::Real, 0, v};
    return true;
  }

  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }

  bool hex4(unsigned& code) {
    if (at_ + 4 > s_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') code |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= unsigned(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // A JSON string, unescaped, appended to `out`.
  bool string(std::string& out) {
    if (!take('"')) return false;
    for (;;) {
      const size_t plain = at_;
      while (at_ < s_.size() && s_[at_] != '"' && s_[at_] != '\\') ++at_;
      out.append(s_.substr(plain, at_ - plain));
      if (at_ >= s_.size()) return false;
      if (s_[at_++] == '"') return true;
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && s_.substr(at_, 2) == "\\u") {
            const size_t back = at_;
            at_ += 2;
            unsigned low = 0;
            if (hex4(low) && low >= 0xDC00 && low < 0xE000) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            else at_ = back;
          }
          appendUtf8(out, code);
          break;
        }
        default: return false;
      }
    }
  }

  std::string_view s_;
  std::string_view keyView_;
  std::vector<size_t> firstOf_;
  size_t at_ = 0;
  const std::vector<std::string>& keys_;
  std::vector<Cell>& cells_;
  std::string& texts_;
  std::string error_;
};

struct Cursor : sqlite3_vtab_cursor {
  std::vector<Cell> cells;
  std::string texts;
  size_t width = 0;   // cells per row
  size_t rows = 0;
  size_t row = 0;
};

// The buffers of the last cursor closed on this thread, taken up by the next one: a save runs a few
// of these statements over the same lines, and fresh buffers of that size cost page faults each time.
struct Spare {
  std::vector<Cell> cells;
  std::string texts;
};
thread_local Spare spare;
constexpr size_t kSpareBytes = size_t(16) << 20;   // larger buffers are given back

int connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
  std::string schema = "create table x(";
  for (int i = 0; i < kSqliteRowsColumns; ++i) {
    schema += 'c';
    schema += std::to_string(i);
    schema += ", ";
  }
  schema += "json hidden, keys hidden)";
  const int rc = sqlite3_declare_vtab(db, schema.c_str());
  if (rc != SQLITE_OK) return rc;
  sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
  *out = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
  if (!*out) return SQLITE_NOMEM;
  std::memset(*out, 0, sizeof(sqlite3_vtab));
  return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab) {
  sqlite3_free(vtab);
  return SQLITE_OK;
}

// Both arguments must be given: the rows cannot be read without them.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
  int json = -1, keys = -1;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (c.iColumn != kJsonColumn && c.iColumn != kKeysColumn) continue;
    if (c.op != SQLITE_INDEX_CONSTRAINT_EQ || !c.usable) return SQLITE_CONSTRAINT;
    (c.iColumn == kJsonColumn ? json : keys) = i;
  }
  if (json < 0 || keys < 0) return SQLITE_CONSTRAINT;
  info->aConstraintUsage[json].argvIndex = 1;
  info->aConstraintUsage[json].omit = 1;
  info->aConstraintUsage[keys].argvIndex = 2;
  info->aConstraintUsage[keys].omit = 1;
  // As json_each rates itself: the planner reads the rows first and seeks the tables they join.
  info->estimatedCost = 1.0;
  // An order by the first column alone (how numbered rows are written in their order) is kept by
  // the cursor, which sorts only an array not already in that order, so SQLite sorts nothing.
  if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == 0 && !info->aOrderBy[0].desc) {
    info->orderByConsumed = 1;
    info->idxNum = kByFirstColumn;
  }
  return SQLITE_OK;
}

// Two cells in SQLite's order of values: null, then numbers by value, then texts by their bytes.
int compareCells(const Cell& a, const Cell& b, const std::string& texts) {
  const auto rank = [](const Cell& c) { return c.type == Cell::Null ? 0 : c.type == Cell::Text ? 2 : 1; };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  switch (rank(a)) {
    case 0: return 0;
    case 1: {
      if (a.type == Cell::Integer && b.type == Cell::Integer) return a.integer < b.integer ? -1 : a.integer > b.integer;
      // Wide enough to hold any 64-bit integer exactly beside a double, as SQLite compares them.
      const long double x = a.type == Cell::Integer ? static_cast<long double>(a.integer) : a.real;
      const long double y = b.type == Cell::Integer ? static_cast<long double>(b.integer) : b.real;
      return x < y ? -1 : x > y;
    }
    default: {
      const int c = std::memcmp(texts.data() + a.offset, texts.data() + b.offset, std::min(a.length, b.length));
      return c ? c : a.length < b.length ? -1 : a.length > b.length;
    }
  }
}

// Puts the cursor's rows in the order of their first cell, keeping rows of equal cells in the
// array's order; rows already in that order (the usual case) are left as they are.
void orderByFirstCell(Cursor& cur) {
  const size_t w = cur.width;
  const auto first = [&](size_t row) -> const Cell& { return cur.cells[row * w]; };
  bool ordered = true;
  for (size_t r = 1; r < cur.rows && ordered; ++r) ordered = compareCells(first(r - 1), first(r), cur.texts) <= 0;
  if (ordered) return;
  std::vector<size_t> order(cur.rows);
  for (size_t r = 0; r < cur.rows; ++r) order[r] = r;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return compareCells(first(a), first(b), cur.texts) < 0; });
  std::vector<Cell> sorted;
  sorted.reserve(cur.cells.size());
  for (size_t r : order) {
    const auto row = cur.cells.cbegin() + std::ptrdiff_t(r * w);
    sorted.insert(sorted.end(), row, row + std::ptrdiff_t(w));
  }
  cur.cells.swap(sorted);
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  Cursor* cur = new (std::nothrow) Cursor();
  if (!cur) return SQLITE_NOMEM;
  cur->cells.swap(spare.cells);
  cur->texts.swap(spare.texts);
  *out = cur;
  return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor) {
  Cursor* cur = static_cast<Cursor*>(cursor);
  if (cur->cells.capacity() * sizeof(Cell) + cur->texts.capacity() <= kSpareBytes &&
      cur->cells.capacity() >= spare.cells.capacity()) {
    cur->cells.clear();
    cur->texts.clear();
    spare.cells.swap(cur->cells);
    spare.texts.swap(cur->texts);
  }
  delete cur;
  return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv) {
  Cursor* cur = static_cast<Cursor*>(base);
  cur->cells.clear();
  cur->texts.clear();
  cur->rows = cur->row = 0;
  if (argc != 2) return SQLITE_ERROR;
  std::vector<std::string> keys;
  if (const char* k = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))) {
    std::string_view names(k);
    for (;;) {
      const size_t comma = names.find(',');
      keys.emplace_back(names.substr(0, comma));
      if (comma == std::string_view::npos) break;
      names.remove_prefix(comma + 1);
    }
  }
  if (keys.size() > size_t(kSqliteRowsColumns)) {
    base->pVtab->zErrMsg = sqlite3_mprintf("lorvan_rows: more than %d keys", kSqliteRowsColumns);
    return SQLITE_ERROR;
  }
  // NULL reads as no rows, as with json_each.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return SQLITE_OK;
  // UTF-8 bytes are read as they are; a text bound in another encoding is converted first.
  const bool bytes = sqlite3_value_type(argv[0]) == SQLITE_BLOB;
  const char* json = static_cast<const char*>(bytes ? sqlite3_value_blob(argv[0]) : sqlite3_value_text(argv[0]));
  if (!json && (!bytes || sqlite3_value_bytes(argv[0]) != 0)) return SQLITE_NOMEM;
  if (!json) json = "";
  // No text is longer than the array it came from.
  cur->texts.reserve(size_t(sqlite3_value_bytes(argv[0])));
  const std::string error =
      Parser(std::string_view(json, size_t(sqlite3_value_bytes(argv[0]))), keys, cur->cells, cur->texts).run();
  if (!error.empty()) {
    sqlite3_free(base->pVtab->zErrMsg);
    base->pVtab->zErrMsg = sqlite3_mprintf("%s", error.c_str());
    cur->cells.clear();
    return SQLITE_ERROR;
  }
  cur->width = keys.size();
  cur->rows = cur->width ? cur->cells.size() / cur->width : 0;
  if (idxNum == kByFirstColumn && cur->width) orderByFirstCell(*cur);
  return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base) {
  ++static_cast<Cursor*>(base)->row;
  return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base) {
  const Cursor* cur = static_cast<Cursor*>(base);
  return cur->row >= cur->rows;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int i) {
  const Cursor* cur = static_cast<Cursor*>(base);
  if (i < 0 || size_t(i) >= cur->width) {
    sqlite3_result_null(ctx);
    return SQLITE_OK;
  }
  const Cell& cell = cur->cells[cur->row * cur->width + size_t(i)];
  switch (cell.type) {
    case Cell::Null: sqlite3_result_null(ctx); break;
    case Cell::Integer: sqlite3_result_int64(ctx, cell.integer); break;
    case Cell::Real: sqlite3_result_double(ctx, cell.real); break;
    case Cell::Text:
      sqlite3_result_text(ctx, cur->texts.data() + cell.offset, int(cell.length), SQLITE_TRANSIENT);
      break;
  }
  return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
  *out = sqlite3_int64(static_cast<Cursor*>(base)->row);
  return SQLITE_OK;
}

const sqlite3_module kModule = [] {
  sqlite3_module m{};
  m.iVersion = 0;
  m.xCreate = nullptr;   // eponymous only: no table of this module is ever created
  m.xConnect = connect;
  m.xBestIndex = bestIndex;
  m.xDisconnect = disconnect;
  m.xDestroy = disconnect;
  m.xOpen = open;
  m.xClose = close;
  m.xFilter = filter;
  m.xNext = next;
  m.xEof = eof;
  m.xColumn = column;
  m.xRowid = rowid;
  return m;
}();

}  // namespace

bool registerSqliteRows(sqlite3* handle) {
  return handle && sqlite3_create_module_v2(handle, "lorvan_rows", &kModule, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace db
