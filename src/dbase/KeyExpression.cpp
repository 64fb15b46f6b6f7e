/*
 * Compiles a key expression over a table's columns into a tree of typed nodes, then turns each
 * record into key bytes. Parser scans the text and parses it by recursive descent, checking
 * operand types as it goes and picking one node class for each operator and type pair. Every node
 * is a TextNode, NumberNode or DateNode, and the root's type fixes the key's type and length. Text
 * nodes append exactly their width to one shared buffer, so concatenation, substring and
 * upper-casing work in place on the output; numeric and date roots are encoded with the
 * KeyEncoding functions. searchKey turns caller text into the same key form, and compareKeys
 * orders keys of each type.
 */
#include "KeyExpression.h"

#include "DbError.h"
#include "Decimal.h"
#include "KeyEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace dbase {

// The common base of every node. `type` tells which of the three node bases an instance derives
// from, and callers check it before casting down. `width` matters only for character results; it
// is 0 for numeric and date nodes.
struct KeyExpression::Node {
    Node(KeyType type, int width) : type(type), width(width) {}
    virtual ~Node() = default;
    const KeyType type;
    const int width; // of a character result
};

namespace {

// compile rejects character keys longer than this.
constexpr int kMaxKeyLength = 100;
// MLINE gives lines of this width: the whole key room less the status byte that filtered
// sort orders put in front of the expression. Longer lines continue as the next line, as in
// a memo window of that width.
constexpr int kMemoLineWidth = 99;
// The upper bound for the STR length and the SUBSTR length arguments.
constexpr int kMaxStrLength = 255;
// Bounds the recursion through signs, parentheses and call arguments, so deeply nested text fails
// with an error instead of exhausting the stack.
constexpr int kMaxNesting = 64;

// Built at compile time: identity first, then lower-case letters mapped to their capitals.
constexpr std::array<unsigned char, 256> makeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 0x20);
    // Windows-1252 letters: à..þ (but not ÷), š, œ, ž, ÿ.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            table[c] = static_cast<unsigned char>(c - 0x20);
    // These lower-case letters have capitals that are not 0x20 below them, so each is mapped on
    // its own.
    table[0x9A] = 0x8A;
    table[0x9C] = 0x8C;
    table[0x9E] = 0x8E;
    table[0xFF] = 0x9F;
    return table;
}

constexpr auto kUpper = makeUpperTable();

// Text results are appended to one buffer; each node adds exactly its width.
struct TextNode : KeyExpression::Node {
    explicit TextNode(int width) : Node(KeyType::Character, width) {}
    virtual void append(const RecordSource& record, std::string& out) const = 0;
};

struct NumberNode : KeyExpression::Node {
    NumberNode() : Node(KeyType::Numeric, 0) {}
    virtual Decimal value(const RecordSource& record) const = 0;
};

// Dates are Julian day numbers. The empty date is day 0: it sorts before every date, and
// {12/31/3099} minus it is larger than for any date, so empty dates come first when dates
// sort ascending and last when they sort descending.
struct DateNode : KeyExpression::Node {
    DateNode() : Node(KeyType::Date, 0) {}
    virtual std::int64_t day(const RecordSource& record) const = 0;
};

using NodePtr = std::unique_ptr<KeyExpression::Node>;
using TextPtr = std::unique_ptr<TextNode>;
using NumberPtr = std::unique_ptr<NumberNode>;
using DatePtr = std::unique_ptr<DateNode>;

// Cuts or blank-pads to exactly `width`: "AB" at width 4 becomes "AB  ", and "ABCDEF" becomes
// "ABCD".
void appendPadded(std::string& out, std::string_view text, int width) {
    const std::size_t used = std::min<std::size_t>(text.size(), width);
    out.append(text.data(), used);
    out.append(width - used, ' ');
}

struct TextField final : TextNode {
    TextField(int column, int width) : TextNode(width), column(column) {}
    void append(const RecordSource& record, std::string& out) const override {
        // The raw field bytes, fitted to the column width fixed at parse time.
        appendPadded(out, record.rawField(column), width);
    }
    int column;
};

struct TextConstant final : TextNode {
    explicit TextConstant(std::string text)
        : TextNode(static_cast<int>(text.size())), text(std::move(text)) {}
    // The width is the constant's own length, so appending it adds exactly that many bytes.
    void append(const RecordSource&, std::string& out) const override { out += text; }
    std::string text;
};

struct Concatenation final : TextNode {
    // `moveBlanks`: dBASE "-" on texts moves the left part's trailing blanks to the end.
    Concatenation(TextPtr left, TextPtr right, bool moveBlanks)
        : TextNode(left->width + right->width), left(std::move(left)), right(std::move(right)),
          moveBlanks(moveBlanks) {}
    // With `moveBlanks`, "AB  " - "CD" gives "ABCD  ". The rotate moves the left part's trailing
    // blanks behind the right part. Without it, blankStart equals leftEnd and the rotate changes
    // nothing; either way the width is the sum of both parts.
    void append(const RecordSource& record, std::string& out) const override {
        const std::size_t start = out.size();
        left->append(record, out);
        const std::size_t leftEnd = out.size();
        std::size_t blankStart = leftEnd;
        // The scan stops at `start`, so blanks written before this node are left alone.
        if (moveBlanks)
            while (blankStart > start && out[blankStart - 1] == ' ')
                --blankStart;
        right->append(record, out);
        std::rotate(out.begin() + blankStart, out.begin() + leftEnd, out.end());
    }
    TextPtr left;
    TextPtr right;
    bool moveBlanks;
};

struct Upper final : TextNode {
    explicit Upper(TextPtr text) : TextNode(text->width), text(std::move(text)) {}
    void append(const RecordSource& record, std::string& out) const override {
        const std::size_t start = out.size();
        text->append(record, out);
        // Only the bytes this node's operand appended are mapped; earlier output is untouched.
        for (std::size_t i = start; i < out.size(); ++i)
            out[i] = static_cast<char>(kUpper[static_cast<unsigned char>(out[i])]);
    }
    TextPtr text;
};

struct Substring final : TextNode {
    Substring(TextPtr text, int skip, int width)
        : TextNode(width), text(std::move(text)), skip(skip) {}
    // The whole operand is appended, then its first `skip` bytes are erased and the rest is cut to
    // `width`. For SUBSTR("ABCDE",2,3), skip is 1 and width is 3, giving "BCD". The parser keeps
    // skip + width within the operand's width.
    void append(const RecordSource& record, std::string& out) const override {
        const std::size_t start = out.size();
        text->append(record, out);
        out.erase(start, skip);
        out.resize(start + width);
    }
    TextPtr text;
    int skip;
};

struct NumberText final : TextNode {
    NumberText(NumberPtr number, int width, int decimals)
        : TextNode(width), number(std::move(number)), decimals(decimals) {}
    // Right-aligned text with all the decimals, as dBASE writes it, wherever that text sorts
    // by value. Negative numbers would sort as text after positive ones, and numbers too
    // wide for their decimals would lose decimals (or become asterisks) and sort out of
    // place: those take an ordered binary form instead, so that numeric sort orders hold
    // for every value, in both directions.
    void append(const RecordSource& record, std::string& out) const override {
        // Rounding comes first, so the text form and the ordered binary form both reflect the same
        // digits.
        const Decimal value = number->value(record).rounded(decimals);
        if (!value.isNegative()) {
            char text[Decimal::kMaxTextLength];
            const int length = value.formatTo(text, decimals);
            // Text is used only when it fits. Right-aligned, blank-padded text of non-negative
            // numbers with the same decimals sorts by value: STR(12.5,6,2) gives " 12.50".
            if (length <= width) {
                out.append(width - length, ' ');
                out.append(text, length);
                return;
            }
        }
        appendOrderedNumber(out, value, width);
    }
    NumberPtr number;
    int decimals;
};

struct DateText final : TextNode {
    explicit DateText(DatePtr date) : TextNode(8), date(std::move(date)) {}
    // The 8 bytes are reserved first and then written in place. The empty date and days outside
    // the years 1 to 9999 give blanks.
    void append(const RecordSource& record, std::string& out) const override {
        const std::size_t start = out.size();
        out.resize(start + 8);
        writeDateText(date->day(record), out.data() + start);
    }
    DatePtr date;
};

struct MemoLine final : TextNode {
    MemoLine(int column, int line) : TextNode(kMemoLineWidth), column(column), line(line) {}
    void append(const RecordSource& record, std::string& out) const override {
        // The memo text is fetched anew for each evaluation.
        const std::string memo = record.memoText(column);
        appendPadded(out, lineOf(memo), width);
    }
    // Lines end at LF (a CR or a soft return 0x8D before it is dropped); a line wider than
    // the width wraps into the next one. Past the end of the memo, lines are empty.
    std::string_view lineOf(std::string_view memo) const {
        std::size_t pos = 0;
        std::string_view current;
        for (int number = 1; number <= line; ++number) {
            if (pos > memo.size())
                return {};
            const std::size_t newline = memo.find('\n', pos);
            const std::size_t end = newline == std::string_view::npos ? memo.size() : newline;
            std::size_t contentEnd = end;
            if (contentEnd > pos &&
                (memo[contentEnd - 1] == '\r' || memo[contentEnd - 1] == '\x8D'))
                --contentEnd;
            // A wrap leaves `pos` inside the same line, so its rest becomes the next line. When
            // the line ends, pos skips past the LF.
            if (contentEnd - pos > static_cast<std::size_t>(width)) {
                current = memo.substr(pos, width);
                pos += width;
            } else {
                current = memo.substr(pos, contentEnd - pos);
                pos = end + 1;
            }
        }
        return current;
    }
    int column;
    int line;
};

struct NumberField final : NumberNode {
    explicit NumberField(int column) : column(column) {}
    Decimal value(const RecordSource& record) const override {
        return Decimal::fromField(record.rawField(column));
    }
    int column;
};

struct NumberConstant final : NumberNode {
    explicit NumberConstant(Decimal number) : number(number) {}
    Decimal value(const RecordSource&) const override { return number; }
    Decimal number;
};

struct NumberSum final : NumberNode {
    NumberSum(NumberPtr left, NumberPtr right, bool subtract)
        : left(std::move(left)), right(std::move(right)), subtract(subtract) {}
    Decimal value(const RecordSource& record) const override {
        const Decimal a = left->value(record);
        const Decimal b = right->value(record);
        return subtract ? a - b : a + b;
    }
    NumberPtr left;
    NumberPtr right;
    bool subtract;
};

struct Negation final : NumberNode {
    explicit Negation(NumberPtr number) : number(std::move(number)) {}
    Decimal value(const RecordSource& record) const override { return -number->value(record); }
    NumberPtr number;
};

struct DayDifference final : NumberNode {
    DayDifference(DatePtr left, DatePtr right) : left(std::move(left)), right(std::move(right)) {}
    Decimal value(const RecordSource& record) const override {
        // Since the empty date is day 0, a date minus an empty date is that date's full Julian day
        // number.
        return Decimal::fromInteger(left->day(record) - right->day(record));
    }
    DatePtr left;
    DatePtr right;
};

struct DateField final : DateNode {
    explicit DateField(int column) : column(column) {}
    // Text that is no date reads as the empty date.
    std::int64_t day(const RecordSource& record) const override {
        // Unparseable field text becomes 0, the empty date, rather than an error during
        // evaluation.
        return julianDayFromDateText(record.rawField(column)).value_or(0);
    }
    int column;
};

struct DateConstant final : DateNode {
    explicit DateConstant(std::int64_t value) : value(value) {}
    std::int64_t day(const RecordSource&) const override { return value; }
    std::int64_t value;
};

struct DateShift final : DateNode {
    DateShift(DatePtr date, NumberPtr days, bool backwards)
        : date(std::move(date)), days(std::move(days)), backwards(backwards) {}
    std::int64_t day(const RecordSource& record) const override {
        // The day count is made whole before it is added, or subtracted for "-".
        const std::int64_t shift = days->value(record).truncatedInteger();
        return date->day(record) + (backwards ? -shift : shift);
    }
    DatePtr date;
    NumberPtr days;
    bool backwards;
};

// Casts down without a check. Each caller has first compared the node's `type` with the target's
// type.
template <typename Target> std::unique_ptr<Target> narrow(NodePtr node) {
    return std::unique_ptr<Target>(static_cast<Target*>(node.release()));
}

const char* typeName(KeyType type) {
    switch (type) {
    case KeyType::Character:
        return "character";
    case KeyType::Numeric:
        return "numeric";
    case KeyType::Date:
        return "date";
    }
    return "unknown";
}

// Function names are matched case-insensitively with ASCII folding only.
std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    return upper;
}

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNamePart(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Recursive descent over the expression text, building the node tree.
class Parser {
public:
    Parser(std::string_view text, const std::vector<ColumnDef>& columns)
        : m_text(text), m_columns(columns) {}

    // The whole text must be one expression; leftover tokens are reported.
    NodePtr parseWhole() {
        NodePtr root = expression(0);
        if (peek().kind != TokenKind::End)
            fail("unexpected \"" + std::string(peek().text) + "\"", peek().pos);
        return root;
    }

    // This overload is public so compile can report length problems in the same message form.
    [[noreturn]] void fail(const std::string& problem) const {
        throw DbError(ErrorKind::InvalidRequest,
                      "Invalid key expression \"" + std::string(m_text) + "\": " + problem);
    }

private:
    enum class TokenKind { End, Name, Number, Date, String, Plus, Minus, Open, Close, Comma };
    struct Token {
        TokenKind kind = TokenKind::End;
        std::string_view text;
        std::size_t pos = 0;
    };

    [[noreturn]] void fail(const std::string& problem, std::size_t pos) const {
        fail(problem + " at position " + std::to_string(pos + 1));
    }

    // A one-token lookahead: scan runs lazily, once per token, and take hands the token over and
    // clears the flag.
    const Token& peek() {
        if (!m_peeked) {
            m_token = scan();
            m_peeked = true;
        }
        return m_token;
    }

    Token take() {
        const Token token = peek();
        m_peeked = false;
        return token;
    }

    bool takeIf(TokenKind kind) {
        if (peek().kind != kind)
            return false;
        take();
        return true;
    }

    void expect(TokenKind kind, const char* what) {
        if (!takeIf(kind))
            fail(std::string("expected ") + what, peek().pos);
    }

    // Spaces and tabs separate tokens. A number is digits with at most one point, and may start
    // with the point (".5") or end with it ("5."). Strings and dates run to the next matching
    // close character with no escapes, and the token text keeps its delimiters.
    Token scan() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
        const std::size_t start = m_pos;
        if (m_pos == m_text.size())
            return {TokenKind::End, {}, start};
        const char c = m_text[m_pos];
        auto token = [&](TokenKind kind) {
            return Token{kind, m_text.substr(start, m_pos - start), start};
        };
        if (isNameStart(c)) {
            while (m_pos < m_text.size() && isNamePart(m_text[m_pos]))
                ++m_pos;
            return token(TokenKind::Name);
        }
        if (isDigit(c) || (c == '.' && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1]))) {
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == '.')
                ++m_pos;
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
            return token(TokenKind::Number);
        }
        if (c == '{' || c == '"' || c == '\'') {
            const char close = c == '{' ? '}' : c;
            const std::size_t end = m_text.find(close, m_pos + 1);
            if (end == std::string_view::npos)
                fail(std::string("missing ") + close, start);
            m_pos = end + 1;
            return token(c == '{' ? TokenKind::Date : TokenKind::String);
        }
        static constexpr std::pair<char, TokenKind> kSymbols[] = {{'+', TokenKind::Plus},
                                                                  {'-', TokenKind::Minus},
                                                                  {'(', TokenKind::Open},
                                                                  {')', TokenKind::Close},
                                                                  {',', TokenKind::Comma}};
        for (const auto& [symbol, kind] : kSymbols) {
            if (c == symbol) {
                ++m_pos;
                return token(kind);
            }
        }
        fail("unexpected character \"" + std::string(1, c) + "\"", start);
    }

    NodePtr expression(int depth) {
        NodePtr left = unary(depth);
        // "+" and "-" share one precedence and group to the left: A+B-C is (A+B)-C, and each pair
        // is typed by combine.
        while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
            const Token op = take();
            NodePtr right = unary(depth);
            left = combine(op, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr unary(int depth) {
        // Each sign adds one level, and so does each parenthesis or argument through expression,
        // so depth counts all nesting.
        if (depth > kMaxNesting)
            fail("nested too deeply", peek().pos);
        if (peek().kind != TokenKind::Plus && peek().kind != TokenKind::Minus)
            return primary(depth);
        const Token sign = take();
        NodePtr operand = unary(depth + 1);
        if (operand->type != KeyType::Numeric)
            fail("a sign needs a number", sign.pos);
        if (sign.kind == TokenKind::Plus)
            return operand;
        // The operand is a NumberNode because its type was checked just above.
        return std::make_unique<Negation>(narrow<NumberNode>(std::move(operand)));
    }

    NodePtr primary(int depth) {
        const Token token = take();
        switch (token.kind) {
        case TokenKind::Number:
            return std::make_unique<NumberConstant>(numberConstant(token));
        case TokenKind::Date:
            return std::make_unique<DateConstant>(dateConstant(token));
        case TokenKind::String:
            return std::make_unique<TextConstant>(
                std::string(token.text.substr(1, token.text.size() - 2)));
        case TokenKind::Open: {
            NodePtr inner = expression(depth + 1);
            expect(TokenKind::Close, "\")\"");
            return inner;
        }
        case TokenKind::Name:
            // A name followed by "(" is a function call; otherwise it is a field.
            if (takeIf(TokenKind::Open))
                return function(token, depth);
            return field(token);
        case TokenKind::End:
            fail("unexpected end", token.pos);
        default:
            fail("unexpected \"" + std::string(token.text) + "\"", token.pos);
        }
    }

    Decimal numberConstant(const Token& token) const {
        const std::optional<Decimal> value = Decimal::parse(token.text);
        if (!value)
            fail("number " + std::string(token.text) + " is too long", token.pos);
        return *value;
    }

    // {MM/DD/YYYY}; two-digit years are in the 1900s; {} and {  /  /    } are the empty date.
    std::int64_t dateConstant(const Token& token) const {
        // Parts are month, day and year, each up to 4 digits. A fifth digit, a third separator or
        // any other character marks the date invalid; blanks are ignored. {3/7/95} has a year of
        // two digits, so it becomes 1995-03-07.
        const std::string_view inside = token.text.substr(1, token.text.size() - 2);
        int parts[3] = {0, 0, 0};
        int digits[3] = {0, 0, 0};
        int part = 0;
        bool valid = true;
        for (const char c : inside) {
            if (isDigit(c) && digits[part] < 4) {
                parts[part] = parts[part] * 10 + (c - '0');
                ++digits[part];
            } else if ((c == '/' || c == '-' || c == '.') && part < 2) {
                ++part;
            } else if (c != ' ') {
                valid = false;
            }
        }
        // Separators and blanks alone, as in {  /  /    }, give the empty date.
        if (valid && digits[0] + digits[1] + digits[2] == 0)
            return 0;
        const int year = digits[2] <= 2 ? 1900 + parts[2] : parts[2];
        if (!valid || part != 2 || digits[2] == 0 || !isValidDate(year, parts[0], parts[1]))
            fail("invalid date " + std::string(token.text), token.pos);
        return julianDay(year, parts[0], parts[1]);
    }

    NodePtr field(const Token& name) const {
        // A negative column means the name matched no column.
        const int column = findColumn(m_columns, name.text);
        if (column < 0)
            fail("unknown field " + std::string(name.text), name.pos);
        const ColumnDef& def = m_columns[column];
        switch (def.kind) {
        case ColumnKind::Character:
            // A negative declared width is treated as 0.
            return std::make_unique<TextField>(column, std::max(def.width, 0));
        case ColumnKind::Numeric:
        case ColumnKind::Float:
            return std::make_unique<NumberField>(column);
        case ColumnKind::Date:
            return std::make_unique<DateField>(column);
        case ColumnKind::Memo:
            fail("memo field " + def.name + " can only be used through MLINE", name.pos);
        case ColumnKind::Logical:
        case ColumnKind::Binary:
            break;
        }
        fail("field " + def.name + " cannot be used in a key", name.pos);
    }

    // char±char concatenates ("-" moves blanks), num±num adds, date±num and num+date shift a date,
    // and date-date counts days. Every other pairing fails, for example a number minus a date.
    NodePtr combine(const Token& op, NodePtr left, NodePtr right) const {
        const bool subtract = op.kind == TokenKind::Minus;
        const KeyType a = left->type;
        const KeyType b = right->type;
        if (a == KeyType::Character && b == KeyType::Character)
            return std::make_unique<Concatenation>(narrow<TextNode>(std::move(left)),
                                                   narrow<TextNode>(std::move(right)), subtract);
        if (a == KeyType::Numeric && b == KeyType::Numeric)
            return std::make_unique<NumberSum>(narrow<NumberNode>(std::move(left)),
                                               narrow<NumberNode>(std::move(right)), subtract);
        if (a == KeyType::Date && b == KeyType::Numeric)
            return std::make_unique<DateShift>(narrow<DateNode>(std::move(left)),
                                               narrow<NumberNode>(std::move(right)), subtract);
        if (a == KeyType::Numeric && b == KeyType::Date && !subtract)
            return std::make_unique<DateShift>(narrow<DateNode>(std::move(right)),
                                               narrow<NumberNode>(std::move(left)), false);
        if (a == KeyType::Date && b == KeyType::Date && subtract)
            return std::make_unique<DayDifference>(narrow<DateNode>(std::move(left)),
                                                   narrow<DateNode>(std::move(right)));
        fail(std::string("cannot ") + (subtract ? "subtract " : "add ") + typeName(b) +
                 (subtract ? " from " : " to ") + typeName(a),
             op.pos);
    }

    // The arguments of a call, after its opening parenthesis, up to the closing one.
    std::vector<std::pair<NodePtr, std::size_t>> arguments(int depth) {
        // Each argument keeps the position where it starts, for error messages; "()" yields no
        // arguments.
        std::vector<std::pair<NodePtr, std::size_t>> args;
        if (takeIf(TokenKind::Close))
            return args;
        do {
            const std::size_t pos = peek().pos;
            args.emplace_back(expression(depth + 1), pos);
        } while (takeIf(TokenKind::Comma));
        expect(TokenKind::Close, "\")\"");
        return args;
    }

    NodePtr function(const Token& name, int depth) {
        const std::string upper = upperAscii(name.text);
        // MLINE is handled before the arguments are parsed, because its first argument is a memo
        // field that field() rejects.
        if (upper == "MLINE")
            return memoLine(name, depth);
        auto args = arguments(depth);
        auto arity = [&](std::size_t least, std::size_t most) {
            if (args.size() < least || args.size() > most)
                fail(upper + " takes " + std::to_string(least) +
                         (least == most ? " argument"
                                        : " to " + std::to_string(most) + " arguments"),
                     name.pos);
        };
        auto argument = [&](std::size_t index, KeyType type) {
            if (args[index].first->type != type)
                fail(upper + " needs a " + typeName(type) + " argument", args[index].second);
            return std::move(args[index].first);
        };
        if (upper == "UPPER") {
            arity(1, 1);
            return std::make_unique<Upper>(narrow<TextNode>(argument(0, KeyType::Character)));
        }
        if (upper == "DTOS") {
            arity(1, 1);
            return std::make_unique<DateText>(narrow<DateNode>(argument(0, KeyType::Date)));
        }
        if (upper == "SUBSTR") {
            arity(2, 3);
            TextPtr text = narrow<TextNode>(argument(0, KeyType::Character));
            // start may be one past the end. With a width-10 operand, SUBSTR(x,4) has skip 3 and
            // width 7, while SUBSTR(x,11) has width 0. A longer length is cut to what remains.
            const int start = wholeNumber(args[1], 1, text->width + 1, upper);
            const int available = text->width - start + 1;
            const int length =
                args.size() > 2 ? wholeNumber(args[2], 0, kMaxStrLength, upper) : available;
            return std::make_unique<Substring>(std::move(text), start - 1,
                                               std::min(length, available));
        }
        if (upper == "STR") {
            arity(1, 3);
            NumberPtr number = narrow<NumberNode>(argument(0, KeyType::Numeric));
            // Without arguments, STR is 10 characters wide with no decimals.
            const int length = args.size() > 1 ? wholeNumber(args[1], 1, kMaxStrLength, upper) : 10;
            const int decimals =
                args.size() > 2 ? wholeNumber(args[2], 0, Decimal::kMaxScale, upper) : 0;
            return std::make_unique<NumberText>(std::move(number), length, decimals);
        }
        fail("unknown function " + std::string(name.text), name.pos);
    }

    // MLINE(memo field, line number)
    NodePtr memoLine(const Token& name, int depth) {
        // The first argument must be a bare memo field name, not an expression.
        const Token memo = take();
        const int column = memo.kind == TokenKind::Name ? findColumn(m_columns, memo.text) : -1;
        if (column < 0 || m_columns[column].kind != ColumnKind::Memo)
            fail("MLINE needs a memo field", memo.pos);
        expect(TokenKind::Comma, "\",\"");
        const std::size_t pos = peek().pos;
        std::pair<NodePtr, std::size_t> line(expression(depth + 1), pos);
        expect(TokenKind::Close, "\")\"");
        return std::make_unique<MemoLine>(column,
                                          wholeNumber(line, 1, 32767, upperAscii(name.text)));
    }

    // A constant whole number within [least, most], as functions take for positions and widths.
    int wholeNumber(const std::pair<NodePtr, std::size_t>& arg, int least, int most,
                    const std::string& function) const {
        // Only a literal number node passes: a parenthesized literal reaches here as the literal
        // itself, but a signed one is a Negation and fails. Values with a fraction and values
        // outside [least, most] fail as well.
        const auto* constant = dynamic_cast<const NumberConstant*>(arg.first.get());
        const Decimal value = constant ? constant->number : Decimal();
        if (!constant || value.rounded(0) != value || value < Decimal::fromInteger(least) ||
            value > Decimal::fromInteger(most))
            fail(function + " needs a whole number from " + std::to_string(least) + " to " +
                     std::to_string(most),
                 arg.second);
        return static_cast<int>(value.truncatedInteger());
    }

    std::string_view m_text;
    const std::vector<ColumnDef>& m_columns;
    std::size_t m_pos = 0;
    Token m_token;
    bool m_peeked = false;
};

} // namespace

// Numeric and date keys have fixed lengths of 12 and 8 bytes. A character key is as long as its
// root's width, which must be between 1 and 100.
KeyExpression KeyExpression::compile(std::string_view text, const std::vector<ColumnDef>& columns) {
    Parser parser(text, columns);
    NodePtr root = parser.parseWhole();
    int length = root->width;
    if (root->type == KeyType::Numeric)
        length = kNumericKeyLength;
    else if (root->type == KeyType::Date)
        length = kDateKeyLength;
    else if (length > kMaxKeyLength)
        parser.fail("the key is " + std::to_string(length) + " bytes long, more than the " +
                    std::to_string(kMaxKeyLength) + " an index key may hold");
    else if (length == 0)
        parser.fail("the key is empty");
    const KeyType type = root->type;
    // The tree is held as const behind a shared_ptr, so copies of the expression share one tree.
    return KeyExpression(std::string(text), std::shared_ptr<const Node>(std::move(root)), type,
                         length);
}

KeyExpression::KeyExpression(std::string text, std::shared_ptr<const Node> root, KeyType type,
                             int length)
    : m_text(std::move(text)), m_root(std::move(root)), m_type(type), m_keyLength(length) {}

KeyExpression::KeyExpression(const KeyExpression&) = default;
KeyExpression& KeyExpression::operator=(const KeyExpression&) = default;
KeyExpression::KeyExpression(KeyExpression&&) noexcept = default;
KeyExpression& KeyExpression::operator=(KeyExpression&&) noexcept = default;
KeyExpression::~KeyExpression() = default;

const std::string& KeyExpression::text() const {
    return m_text;
}

KeyType KeyExpression::type() const {
    return m_type;
}

int KeyExpression::keyLength() const {
    return m_keyLength;
}

std::string KeyExpression::evaluate(const RecordSource& record) const {
    switch (m_type) {
    case KeyType::Numeric:
        // The casts follow m_type, which compile took from the root itself.
        return encodeNumericKey(static_cast<const NumberNode&>(*m_root).value(record));
    case KeyType::Date:
        return encodeDateKey(static_cast<const DateNode&>(*m_root).day(record));
    case KeyType::Character:
        break;
    }
    // One buffer per thread keeps its capacity, so that building an index over many records
    // allocates only the keys it returns.
    thread_local std::string buffer;
    buffer.clear();
    static_cast<const TextNode&>(*m_root).append(record, buffer);
    // The returned string is a copy, while the buffer keeps its capacity for the next record on
    // this thread.
    return buffer;
}

std::string KeyExpression::searchKey(std::string_view value) const {
    switch (m_type) {
    case KeyType::Character:
        // Character search text is used as given, not padded to the key length.
        return std::string(value);
    case KeyType::Numeric:
        if (const std::optional<Decimal> number = Decimal::parse(value))
            return encodeNumericKey(*number);
        break;
    case KeyType::Date: {
        // Text of blanks alone, including the empty string, searches for the empty date; other
        // text must be "YYYYMMDD".
        const bool blank = value.find_first_not_of(' ') == std::string_view::npos;
        if (const std::optional<std::int64_t> day =
                blank ? std::optional<std::int64_t>(0) : julianDayFromDateText(value))
            return encodeDateKey(*day);
        break;
    }
    }
    throw DbError(ErrorKind::InvalidRequest, "\"" + std::string(value) + "\" is no " +
                                                 typeName(m_type) + " value for the key \"" +
                                                 m_text + "\"");
}

int compareKeys(KeyType type, std::string_view a, std::string_view b) {
    switch (type) {
    case KeyType::Numeric:
        return compareNumericKeys(a, b);
    case KeyType::Date:
        return compareDateKeys(a, b);
    case KeyType::Character:
        break;
    }
    // Character keys compare bytewise as unsigned bytes, and a key that is a prefix of another
    // sorts first. The length check skips memcmp when either key is empty.
    const std::size_t shorter = std::min(a.size(), b.size());
    if (const int common = shorter == 0 ? 0 : std::memcmp(a.data(), b.data(), shorter); common != 0)
        return common < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace dbase
