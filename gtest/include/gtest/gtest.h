#pragma once
// GoogleTest's commonly used API on cli_parse's harness: a suite written for
// GoogleTest builds unchanged against this header and runs on the harness by
// linking cli_parse::gtest_main in place of GTest::gtest_main. What is
// provided and what is not: gtest/README.md.
//
// A failing check records a failure for the running test and, for ASSERT_*,
// returns from the function it stands in (as GoogleTest's do: ASSERT_* only
// stands in a function returning void). Its message reads as GoogleTest's:
// "<file>:<line>: Failure", then the check's own lines, the message streamed
// into it and the SCOPED_TRACE lines.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace testing {

// ---------------------------------------------------------------------------
// Printing values, as failure messages and test names show them.

template <class T>
std::string PrintToString(const T& value);

namespace internal {

// A user's PrintTo(const T&, std::ostream*), found by argument-dependent lookup.
template <class T>
concept HasPrintTo = requires(const T& value, std::ostream* os) {
  PrintTo(value, os);
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& value) {
  os << value;
};
template <class T>
concept Container = !std::is_same_v<T, std::string> && !std::is_same_v<T, std::string_view> &&
                    requires(const T& c) {
  std::begin(c);
  std::end(c);
};
template <class T>
struct IsTupleLike : std::false_type {};
template <class... Ts>
struct IsTupleLike<std::tuple<Ts...>> : std::true_type {};
template <class A, class B>
struct IsTupleLike<std::pair<A, B>> : std::true_type {};

// Text in double quotes, with C escapes for quotes, backslashes and bytes
// that are not printable.
std::string quoted(std::string_view text);
// 'a' (97, 0x61): a character as GoogleTest shows it.
std::string character_text(int code, char shown);
// "4-byte object <07-00 00-00>": a value of a type with no printer.
std::string bytes_text(const unsigned char* bytes, std::size_t size);
// A floating-point number with `digits` significant digits.
std::string float_text(long double value, int digits);

template <class T>
void print_value(const T& value, std::ostream& os) {
  using U = std::remove_cv_t<T>;
  if constexpr (HasPrintTo<U>) {
    PrintTo(value, &os);
  } else if constexpr (std::is_same_v<U, bool>) {
    os << (value ? "true" : "false");
  } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char> ||
                       std::is_same_v<U, unsigned char>) {
    os << character_text(static_cast<unsigned char>(value), static_cast<char>(value));
  } else if constexpr (std::is_floating_point_v<U>) {
    os << float_text(value, std::numeric_limits<U>::digits10 + 2);
  } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
    os << "(nullptr)";
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
    os << quoted(value);
  } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    if (value == nullptr) {
      os << "NULL";
    } else {
      os << static_cast<const void*>(value) << " pointing to " << quoted(value);
    }
  } else if constexpr (std::is_array_v<U> &&
                       std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
    os << quoted(std::string_view(value, std::extent_v<U>)
                     .substr(0, std::string_view(value, std::extent_v<U>).find('\0')));
  } else if constexpr (std::is_pointer_v<U>) {
    if (value == nullptr) {
      os << "NULL";
    } else if constexpr (std::is_function_v<std::remove_pointer_t<U>>) {
      os << reinterpret_cast<const void*>(value);
    } else {
      os << static_cast<const void*>(
          const_cast<const std::remove_cv_t<std::remove_pointer_t<U>>*>(value));
    }
  } else if constexpr (IsTupleLike<U>::value) {
    os << '(';
    std::apply(
        [&os](const auto&... items) {
          std::size_t n = 0;
          ((os << (n++ == 0 ? "" : ", "), print_value(items, os)), ...);
        },
        value);
    os << ')';
  } else if constexpr (Streamable<U> && !std::is_enum_v<U>) {
    os << value;
  } else if constexpr (Container<U>) {
    os << '{';
    std::size_t count = 0;
    for (const auto& item : value) {
      if (count == 32) {
        os << ", ...";
        break;
      }
      os << (count++ == 0 ? " " : ", ");
      print_value(item, os);
    }
    os << (count == 0 ? "}" : " }");
  } else if constexpr (std::is_enum_v<U>) {
    os << static_cast<std::underlying_type_t<U>>(value);
  } else {
    os << bytes_text(reinterpret_cast<const unsigned char*>(std::addressof(value)), sizeof(U));
  }
}

}  // namespace internal

// The value as failure messages show it: the user's PrintTo or operator<<,
// GoogleTest's notation for the built-in types, texts and containers.
template <class T>
std::string PrintToString(const T& value) {
  std::ostringstream os;
  internal::print_value(value, os);
  return os.str();
}

// ---------------------------------------------------------------------------
// Messages and the result of a check.

// A text built with <<, as a check's message.
class Message {
 public:
  // Numbers in full, as GoogleTest's messages show them.
  Message() { stream_.precision(std::numeric_limits<double>::digits10 + 2); }
  Message(const Message& other) : Message() { stream_ << other.GetString(); }
  explicit Message(const char* text) : Message() { stream_ << text; }

  template <class T>
  Message& operator<<(const T& value) {
    if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, const char*> &&
                  !std::is_same_v<T, char*>) {
      if (value == nullptr) {
        stream_ << "(null)";
        return *this;
      }
    }
    if constexpr (internal::Streamable<T>) {
      stream_ << value;
    } else {
      stream_ << PrintToString(value);
    }
    return *this;
  }
  Message& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    stream_ << manipulator;
    return *this;
  }
  std::string GetString() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
};

inline std::ostream& operator<<(std::ostream& os, const Message& message) {
  return os << message.GetString();
}

// What a predicate-formatter or a check returns: success, or failure with
// a message.
class AssertionResult {
 public:
  AssertionResult(const AssertionResult& other)
      : success_(other.success_), message_(other.message_) {}
  AssertionResult& operator=(AssertionResult other) {
    success_ = other.success_;
    message_ = std::move(other.message_);
    return *this;
  }
  template <class T>
  requires(!std::is_convertible_v<T, AssertionResult>) explicit AssertionResult(const T& success)
      : success_(static_cast<bool>(success)) {}
  explicit AssertionResult(bool success) : success_(success) {}

  explicit operator bool() const { return success_; }
  AssertionResult operator!() const {
    AssertionResult negated(!success_);
    negated.message_ = message_;
    return negated;
  }
  const char* message() const { return message_.c_str(); }
  const char* failure_message() const { return message(); }

  template <class T>
  AssertionResult& operator<<(const T& value) {
    message_ += (Message() << value).GetString();
    return *this;
  }
  AssertionResult& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    message_ += (Message() << manipulator).GetString();
    return *this;
  }

 private:
  bool success_ = false;
  std::string message_;
};

inline AssertionResult AssertionSuccess() {
  return AssertionResult(true);
}
inline AssertionResult AssertionFailure() {
  return AssertionResult(false);
}
inline AssertionResult AssertionFailure(const Message& message) {
  return AssertionFailure() << message;
}

// ---------------------------------------------------------------------------
// Tests, fixtures and environments.

namespace internal {
struct TestAccess;
}  // namespace internal

// The base of every test: a fixture derives from it and overrides SetUp and
// TearDown (around each test) or declares SetUpTestSuite and
// TearDownTestSuite (once for its suite).
class Test {
 public:
  virtual ~Test();
  static void SetUpTestSuite() {}
  static void TearDownTestSuite() {}
  static void SetUpTestCase() {}
  static void TearDownTestCase() {}
  // Whether the running test has failed a fatal check, any check, or skipped itself.
  static bool HasFatalFailure();
  static bool HasNonfatalFailure();
  static bool HasFailure();
  static bool IsSkipped();
  // Accepted and not recorded: the harness's reports carry no properties.
  static void RecordProperty(const std::string& key, const std::string& value);
  static void RecordProperty(const std::string& key, long long value);

 protected:
  Test() = default;
  virtual void SetUp() {}
  virtual void TearDown() {}

 private:
  friend struct internal::TestAccess;
  virtual void TestBody() = 0;
};

// Set up before the first test and torn down after the last, once a run.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual void SetUp() {}
  virtual void TearDown() {}
};

// Registers `environment` (the run owns it); returns it.
Environment* AddGlobalTestEnvironment(Environment* environment);

// Reads and removes the flags it knows (--gtest_*) from the command line;
// what is left is the harness's to read.
void InitGoogleTest(int* argc, char** argv);
void InitGoogleTest();

// The name of a value-parameterized test's instance and its index.
template <class T>
struct TestParamInfo {
  TestParamInfo(const T& a_param, std::size_t an_index) : param(a_param), index(an_index) {}
  T param;
  std::size_t index;
};

// The name generator that names each instance by its value.
struct PrintToStringParamName {
  template <class T>
  std::string operator()(const TestParamInfo<T>& info) const {
    return PrintToString(info.param);
  }
};

namespace internal {
// The parameter of the test running on this thread.
const void* current_param();
}  // namespace internal

template <class T>
class WithParamInterface {
 public:
  using ParamType = T;
  virtual ~WithParamInterface() = default;
  static const T& GetParam() { return *static_cast<const T*>(internal::current_param()); }
};

template <class T>
class TestWithParam : public Test, public WithParamInterface<T> {};

// The types of a typed test.
template <class... Ts>
struct Types {};

// ---------------------------------------------------------------------------
// Generators of a value-parameterized test's values: each gives its values
// as a std::vector of the suite's parameter type.

template <class T>
class ParamGenerator {
 public:
  ParamGenerator() = default;
  explicit ParamGenerator(std::vector<T> values) : values_(std::move(values)) {}
  template <class U>
  std::vector<U> values() const {
    return std::vector<U>(values_.begin(), values_.end());
  }
  typename std::vector<T>::const_iterator begin() const { return values_.begin(); }
  typename std::vector<T>::const_iterator end() const { return values_.end(); }

 private:
  std::vector<T> values_;
};

namespace internal {

template <class... Ts>
class ValueArray {
 public:
  explicit ValueArray(Ts... values) : values_(std::move(values)...) {}
  template <class U>
  std::vector<U> values() const {
    return std::apply([](const auto&... v) { return std::vector<U>{static_cast<U>(v)...}; },
                      values_);
  }
  template <class U>
  operator ParamGenerator<U>() const {
    return ParamGenerator<U>(values<U>());
  }

 private:
  std::tuple<Ts...> values_;
};

template <class... Generators>
class CartesianProduct {
 public:
  explicit CartesianProduct(Generators... generators) : generators_(std::move(generators)...) {}
  template <class Tuple>
  std::vector<Tuple> values() const {
    return product<Tuple>(std::index_sequence_for<Generators...>{});
  }
  template <class... Us>
  operator ParamGenerator<std::tuple<Us...>>() const {
    return ParamGenerator<std::tuple<Us...>>(values<std::tuple<Us...>>());
  }

 private:
  template <class Tuple, std::size_t... I>
  std::vector<Tuple> product(std::index_sequence<I...>) const {
    const auto lists = std::make_tuple(
        std::get<I>(generators_).template values<std::tuple_element_t<I, Tuple>>()...);
    std::vector<Tuple> out;
    std::size_t total = (std::size_t{1} * ... * std::get<I>(lists).size());
    for (std::size_t n = 0; n < total; ++n) {
      // The last generator varies fastest, as GoogleTest's Combine does.
      std::size_t rest = n;
      std::size_t index[sizeof...(I)]{};
      for (std::size_t k = sizeof...(I); k-- > 0;) {
        const std::size_t sizes[] = {std::get<I>(lists).size()...};
        index[k] = rest % sizes[k];
        rest /= sizes[k];
      }
      out.push_back(Tuple(std::get<I>(lists)[index[I]]...));
    }
    return out;
  }
  std::tuple<Generators...> generators_;
};

}  // namespace internal

template <class... Ts>
internal::ValueArray<Ts...> Values(Ts... values) {
  return internal::ValueArray<Ts...>(std::move(values)...);
}
template <class Container>
ParamGenerator<typename Container::value_type> ValuesIn(const Container& container) {
  return ParamGenerator<typename Container::value_type>(
      std::vector<typename Container::value_type>(container.begin(), container.end()));
}
template <class T, std::size_t N>
ParamGenerator<T> ValuesIn(const T (&array)[N]) {
  return ParamGenerator<T>(std::vector<T>(array, array + N));
}
template <class Iterator>
ParamGenerator<typename std::iterator_traits<Iterator>::value_type> ValuesIn(Iterator begin,
                                                                             Iterator end) {
  return ParamGenerator<typename std::iterator_traits<Iterator>::value_type>(
      std::vector<typename std::iterator_traits<Iterator>::value_type>(begin, end));
}
// begin, begin + step, ... while below end.
template <class T, class Step>
ParamGenerator<T> Range(T begin, T end, Step step) {
  std::vector<T> values;
  for (T value = begin; value < end; value = static_cast<T>(value + step)) values.push_back(value);
  return ParamGenerator<T>(std::move(values));
}
template <class T>
ParamGenerator<T> Range(T begin, T end) {
  return Range(begin, end, 1);
}
inline ParamGenerator<bool> Bool() {
  return ParamGenerator<bool>({false, true});
}
template <class... Generators>
internal::CartesianProduct<Generators...> Combine(Generators... generators) {
  return internal::CartesianProduct<Generators...>(std::move(generators)...);
}

// ---------------------------------------------------------------------------
// The registry: what the macros declare, and the checks' failures.

namespace internal {

using SuiteFunction = void (*)();

// One test as it runs: its GoogleTest names and how to make its fixture.
struct TestDeclaration {
  std::string suite;
  std::string name;
  std::string type_param;   // a typed test's type, as the listing shows it
  std::string value_param;  // a value-parameterized test's value, printed
  const char* file = "";
  int line = 0;
  std::function<Test*()> factory;
  SuiteFunction set_up_suite = nullptr;
  SuiteFunction tear_down_suite = nullptr;
  std::shared_ptr<const void> param;  // GetParam()'s value
};

// Adds a test; returns true, for a static's initialiser.
bool add_test(TestDeclaration declaration);
// Adds what makes tests once the program's statics are set (a
// value-parameterized suite's instances): called as the run starts.
bool add_expansion(std::function<void()> expand);

// A fixture's suite set-up and tear-down: the older names when it declares
// them, else SetUpTestSuite and TearDownTestSuite; null when it declares
// neither. Derived from the fixture, so that protected ones are reached.
template <class Fixture>
struct SuiteApi : Fixture {
  static SuiteFunction set_up() {
    if (&SuiteApi::SetUpTestCase != &Test::SetUpTestCase) return &SuiteApi::SetUpTestCase;
    if (&SuiteApi::SetUpTestSuite != &Test::SetUpTestSuite) return &SuiteApi::SetUpTestSuite;
    return nullptr;
  }
  static SuiteFunction tear_down() {
    if (&SuiteApi::TearDownTestCase != &Test::TearDownTestCase) return &SuiteApi::TearDownTestCase;
    if (&SuiteApi::TearDownTestSuite != &Test::TearDownTestSuite) {
      return &SuiteApi::TearDownTestSuite;
    }
    return nullptr;
  }
};
template <class Fixture>
SuiteFunction set_up_suite_of() {
  return SuiteApi<Fixture>::set_up();
}
template <class Fixture>
SuiteFunction tear_down_suite_of() {
  return SuiteApi<Fixture>::tear_down();
}

template <class Case, class Fixture>
bool add_plain_test(const char* suite, const char* name, const char* file, int line) {
  TestDeclaration declaration;
  declaration.suite = suite;
  declaration.name = name;
  declaration.file = file;
  declaration.line = line;
  declaration.factory = [] { return static_cast<Test*>(new Case); };
  declaration.set_up_suite = set_up_suite_of<Fixture>();
  declaration.tear_down_suite = tear_down_suite_of<Fixture>();
  return add_test(std::move(declaration));
}

// A type as the listing and the XML report name it.
std::string type_name(const std::type_info& type);

// A value-parameterized suite: its tests (TEST_P) and its instances
// (INSTANTIATE_TEST_SUITE_P), joined as the run starts.
template <class Fixture>
class ParamSuite {
 public:
  using ParamType = typename Fixture::ParamType;
  using NameGenerator = std::function<std::string(const TestParamInfo<ParamType>&)>;

  static ParamSuite& instance() {
    static ParamSuite suite;
    return suite;
  }
  bool add_test(const char* suite, const char* name, const char* file, int line,
                std::function<Test*()> factory) {
    expand_at_start();
    tests_.push_back(PTest{suite, name, file, line, std::move(factory)});
    return true;
  }
  template <class Generator, class... Namer>
  bool add_instance(const char* prefix, const char* suite, const Generator& generator,
                    Namer... namer) {
    static_assert(sizeof...(Namer) <= 1, "one name generator at most");
    NameGenerator names;
    if constexpr (sizeof...(Namer) == 1) names = NameGenerator(namer...);
    instances_.push_back(
        Instance{prefix, suite, generator.template values<ParamType>(), std::move(names)});
    expand_at_start();
    return true;
  }

 private:
  struct PTest {
    const char* suite;
    const char* name;
    const char* file;
    int line;
    std::function<Test*()> factory;
  };
  struct Instance {
    std::string prefix;
    std::string suite;
    std::vector<ParamType> values;
    NameGenerator names;
  };
  void expand_at_start() {
    if (!expansion_added_) add_expansion([] { instance().expand(); });
    expansion_added_ = true;
  }
  void expand() {
    for (const PTest& test : tests_) {
      for (const Instance& instance : instances_) {
        if (instance.suite != test.suite) continue;
        for (std::size_t i = 0; i < instance.values.size(); ++i) {
          TestDeclaration declaration;
          declaration.suite =
              instance.prefix.empty() ? instance.suite : instance.prefix + "/" + instance.suite;
          declaration.name =
              std::string(test.name) + "/" +
              (instance.names ? instance.names(TestParamInfo<ParamType>(instance.values[i], i))
                              : std::to_string(i));
          declaration.value_param = PrintToString(instance.values[i]);
          declaration.file = test.file;
          declaration.line = test.line;
          declaration.factory = test.factory;
          declaration.set_up_suite = set_up_suite_of<Fixture>();
          declaration.tear_down_suite = tear_down_suite_of<Fixture>();
          declaration.param = std::make_shared<ParamType>(instance.values[i]);
          internal::add_test(std::move(declaration));
        }
      }
    }
  }
  std::vector<PTest> tests_;
  std::vector<Instance> instances_;
  bool expansion_added_ = false;
};

template <class T>
struct TypeList;
template <class... Ts>
struct TypeList<Types<Ts...>> {
  using types = std::tuple<Ts...>;
};
// A single type given where a list is expected.
template <class T>
struct TypeList {
  using types = std::tuple<T>;
};

// A typed test's name for the type at `index`: the generator's, else the index.
template <class Namer, class T>
std::string typed_name(int index) {
  if constexpr (std::is_void_v<Namer>) {
    return std::to_string(index);
  } else {
    return Namer::template GetName<T>(index);
  }
}

template <template <class> class Case, class T>
TestDeclaration typed_declaration(const std::string& suite, const char* name, const char* file,
                                  int line) {
  TestDeclaration declaration;
  declaration.suite = suite;
  declaration.name = name;
  declaration.type_param = type_name(typeid(T));
  declaration.file = file;
  declaration.line = line;
  declaration.factory = [] { return static_cast<Test*>(new Case<T>); };
  declaration.set_up_suite = set_up_suite_of<typename Case<T>::TestFixture>();
  declaration.tear_down_suite = tear_down_suite_of<typename Case<T>::TestFixture>();
  return declaration;
}

// TYPED_TEST: one test per type, in the suite `Suite/<index or name>`.
template <template <class> class Case, class List, class Namer>
bool add_typed_test(const char* prefix, const char* suite, const char* name, const char* file,
                    int line) {
  const std::string base = std::string(prefix).empty() ? suite : std::string(prefix) + "/" + suite;
  [&]<class... Ts>(std::tuple<Ts...>*) {
    int index = 0;
    ((add_test(
          typed_declaration<Case, Ts>(base + "/" + typed_name<Namer, Ts>(index), name, file, line)),
      ++index),
     ...);
  }(static_cast<typename TypeList<List>::types*>(nullptr));
  return true;
}

// A type-parameterized suite's tests (TYPED_TEST_SUITE_P), each a template.
template <template <class> class... Cases>
struct Templates {};

// The names of REGISTER_TYPED_TEST_SUITE_P's list, as written.
std::vector<std::string> split_names(const char* names);
// Where a TYPED_TEST_P stands, by suite and test name.
bool add_typed_position(const char* suite, const char* name, const char* file, int line);
std::pair<const char*, int> typed_position(const char* suite, const std::string& name);

template <class All, class List, class Namer>
struct TypedSuiteInstance;
template <template <class> class... Cases, class List, class Namer>
struct TypedSuiteInstance<Templates<Cases...>, List, Namer> {
  static bool add(const char* prefix, const char* suite, const char* names) {
    const std::vector<std::string> listed = split_names(names);
    const std::string base = std::string(prefix) + "/" + suite;
    // GoogleTest's order: each type's suite holds every test.
    [&]<class... Ts>(std::tuple<Ts...>*) {
      int index = 0;
      ((add_type<Ts>(base + "/" + typed_name<Namer, Ts>(index), suite, listed), ++index), ...);
    }(static_cast<typename TypeList<List>::types*>(nullptr));
    return true;
  }
  template <class T>
  static void add_type(const std::string& suite_name, const char* suite,
                       const std::vector<std::string>& listed) {
    std::size_t i = 0;
    (
        [&] {
          const std::string name = i < listed.size() ? listed[i] : std::to_string(i);
          const auto [file, line] = typed_position(suite, name);
          TestDeclaration declaration = typed_declaration<Cases, T>(suite_name, "", file, line);
          declaration.name = name;
          add_test(std::move(declaration));
          ++i;
        }(),
        ...);
  }
};

// ---------------------------------------------------------------------------
// Failures.

enum class Severity { NonFatal, Fatal, Skip, Success };

// Records the outcome of a check at file:line for the running test: the
// message (the check's own lines), then the user's. A Fatal one marks the
// test so that HasFatalFailure() is true.
void report(Severity severity, const char* file, int line, const std::string& message,
            const std::string& user_message);

// The right side of `return AssertHelper(...) = Message() << ...;`.
class AssertHelper {
 public:
  AssertHelper(Severity severity, const char* file, int line, std::string message)
      : severity_(severity), file_(file), line_(line), message_(std::move(message)) {}
  void operator=(const Message& message) const {
    report(severity_, file_, line_, message_, message.GetString());
  }

 private:
  Severity severity_;
  const char* file_;
  int line_;
  std::string message_;
};

// One SCOPED_TRACE line on this thread, for the object's lifetime.
class ScopedTrace {
 public:
  ScopedTrace(const char* file, int line, const std::string& message);
  template <class T>
  ScopedTrace(const char* file, int line, const T& message)
      : ScopedTrace(file, line, (Message() << message).GetString()) {}
  ~ScopedTrace();
  ScopedTrace(const ScopedTrace&) = delete;
  ScopedTrace& operator=(const ScopedTrace&) = delete;
};

// The operand as the failure shows it: its spelling and, when its value
// reads otherwise, "    Which is: <value>".
std::string operand_lines(const char* expression, const std::string& value);
std::string equality_failure(const char* left_expression, const char* right_expression,
                             const std::string& left, const std::string& right,
                             bool ignoring_case = false);

template <class L, class R>
AssertionResult compare_eq(const char* left_expression, const char* right_expression, const L& left,
                           const R& right) {
  // As GoogleTest does: the operator itself, whatever the operands' signs.
  if (left == right) return AssertionSuccess();
  return AssertionFailure() << equality_failure(left_expression, right_expression,
                                                PrintToString(left), PrintToString(right));
}

#define GTEST_DETAIL_COMPARISON(name, op)                                                        \
  template <class L, class R>                                                                    \
  AssertionResult name(const char* left_expression, const char* right_expression, const L& left, \
                       const R& right) {                                                         \
    if (static_cast<bool>(left op right)) return AssertionSuccess();                             \
    return AssertionFailure() << "Expected: (" << left_expression << ") " #op " ("               \
                              << right_expression << "), actual: " << PrintToString(left)        \
                              << " vs " << PrintToString(right);                                 \
  }
GTEST_DETAIL_COMPARISON(compare_ne, !=)
GTEST_DETAIL_COMPARISON(compare_lt, <)
GTEST_DETAIL_COMPARISON(compare_le, <=)
GTEST_DETAIL_COMPARISON(compare_gt, >)
GTEST_DETAIL_COMPARISON(compare_ge, >=)
#undef GTEST_DETAIL_COMPARISON

// Texts compared as C strings (NULL equal only to NULL).
AssertionResult compare_c_strings(const char* left_expression, const char* right_expression,
                                  const char* left, const char* right, bool equal,
                                  bool ignoring_case);

// Floating-point values within 4 units in the last place.
AssertionResult compare_float(const char* left_expression, const char* right_expression, float left,
                              float right);
AssertionResult compare_double(const char* left_expression, const char* right_expression,
                               double left, double right);
AssertionResult compare_near(const char* left_expression, const char* right_expression,
                             const char* error_expression, double left, double right, double error);

// EXPECT_TRUE's and EXPECT_FALSE's message.
std::string boolean_failure(const char* expression, const AssertionResult& result, bool expected);

// PREDn's message: "pred(a, b) evaluates to false, where" and each argument.
std::string predicate_failure(const char* predicate,
                              const std::vector<std::pair<const char*, std::string>>& arguments);
template <class Pred, class... Args>
AssertionResult check_predicate(const char* predicate, const char* expressions[], Pred&& pred,
                                const Args&... args) {
  if (pred(args...)) return AssertionSuccess();
  std::vector<std::pair<const char*, std::string>> arguments;
  std::size_t i = 0;
  ((arguments.emplace_back(expressions[i++], PrintToString(args))), ...);
  return AssertionFailure() << predicate_failure(predicate, arguments);
}

// What a THROW check says of the exception being handled, of another type
// than it expects ("it throws std::logic_error with description \"x\"." or
// "it throws a different type."), and what a NO_THROW check says of it.
std::string thrown_other_type();
std::string thrown_unexpectedly();

// One death test. The constructor forks this process on the calling thread.
// In the child, whose standard output and error (descriptors and streams)
// go to a pipe, run() runs the statement and ends the process. In the
// parent, the constructor has waited for the child to end (killing it at the
// test's time limit) and kept what it wrote, as far as the test's capture
// limit.
class DeathTest {
 public:
  DeathTest(const char* statement, std::string regex);
  DeathTest(const DeathTest&) = delete;
  DeathTest& operator=(const DeathTest&) = delete;

  bool in_child() const { return in_child_; }
  // Whether the child ended by an exit or a signal of its own (it neither
  // lived through the statement nor threw), and its wait status.
  bool died() const;
  int status() const { return status_; }

  // In the child: runs `statement`, then ends the process with status 1,
  // having told the parent that it lived through the statement or threw.
  template <class Statement>
  [[noreturn]] void run(Statement&& statement) {
    try {
      statement();
    } catch (...) {
      end_child(false);
    }
    end_child(true);
  }

  // Success when the child died, `status_ok` holds of its status and what it
  // wrote matches the regular expression; else GoogleTest's failure text.
  AssertionResult verdict(bool status_ok) const;

 private:
  [[noreturn]] void end_child(bool lived) const noexcept;

  std::string statement_;
  std::string regex_;
  bool in_child_ = false;
  int status_fd_ = -1;      // the child's, to tell how the statement ended
  std::string error_;       // why no child ran
  bool timed_out_ = false;  // killed at the test's time limit
  std::string ending_;      // what the child told: "L" lived, "T" threw, else nothing
  int status_ = 0;          // the child's wait status
  std::string output_;      // what the child wrote, bounded
};

// EXPECT_DEATH's predicate: a signal, or an exit with a status other than 0.
bool exited_unsuccessfully(int exit_status);

// Runs the tests (RUN_ALL_TESTS's work).
int run_all_tests();

}  // namespace internal

// EXPECT_EXIT's predicates on a death test child's wait status: it exited
// with `exit_code`; it was killed by `signal_number`.
class ExitedWithCode {
 public:
  explicit ExitedWithCode(int exit_code) : exit_code_(exit_code) {}
  bool operator()(int exit_status) const;

 private:
  int exit_code_;
};
class KilledBySignal {
 public:
  explicit KilledBySignal(int signal_number) : signal_number_(signal_number) {}
  bool operator()(int exit_status) const;

 private:
  int signal_number_;
};

// GoogleTest's death test style ("fast", "threadsafe"): accepted, and every
// death test forks the test's thread (GoogleTest's "fast").
inline std::string FLAGS_gtest_death_test_style = "fast";
}  // namespace testing

// ---------------------------------------------------------------------------
// The macros.

#define GTEST_DETAIL_CAT2(a, b) a##b
#define GTEST_DETAIL_CAT(a, b) GTEST_DETAIL_CAT2(a, b)
#define GTEST_DETAIL_ID(prefix) GTEST_DETAIL_CAT(prefix, __COUNTER__)
// Keeps a dangling else of the user's from taking the checks' own else.
#define GTEST_AMBIGUOUS_ELSE_BLOCKER_ \
  switch (0)                          \
  case 0:                             \
  default:

#define GTEST_DETAIL_REPORT(severity, message) \
  ::testing::internal::AssertHelper(severity, __FILE__, __LINE__, message) = ::testing::Message()

#define GTEST_DETAIL_NONFATAL(message) \
  GTEST_DETAIL_REPORT(::testing::internal::Severity::NonFatal, message)
#define GTEST_DETAIL_FATAL(message) \
  return GTEST_DETAIL_REPORT(::testing::internal::Severity::Fatal, message)

// A check on an AssertionResult: fails with its message.
#define GTEST_DETAIL_CHECK(result, on_failure)              \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                             \
  if (const ::testing::AssertionResult gtest_ar = (result)) \
    ;                                                       \
  else                                                      \
    on_failure(gtest_ar.failure_message())

#define GTEST_DETAIL_BOOLEAN(condition, expected, on_failure)                            \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                          \
  if (const ::testing::AssertionResult gtest_ar = ::testing::AssertionResult(condition); \
      static_cast<bool>(gtest_ar) == (expected))                                         \
    ;                                                                                    \
  else                                                                                   \
    on_failure(::testing::internal::boolean_failure(#condition, gtest_ar, expected))

#define EXPECT_TRUE(condition) GTEST_DETAIL_BOOLEAN(condition, true, GTEST_DETAIL_NONFATAL)
#define EXPECT_FALSE(condition) GTEST_DETAIL_BOOLEAN(condition, false, GTEST_DETAIL_NONFATAL)
#define ASSERT_TRUE(condition) GTEST_DETAIL_BOOLEAN(condition, true, GTEST_DETAIL_FATAL)
#define ASSERT_FALSE(condition) GTEST_DETAIL_BOOLEAN(condition, false, GTEST_DETAIL_FATAL)

#define GTEST_DETAIL_BINARY(compare, a, b, on_failure) \
  GTEST_DETAIL_CHECK(::testing::internal::compare(#a, #b, a, b), on_failure)

#define EXPECT_EQ(a, b) GTEST_DETAIL_BINARY(compare_eq, a, b, GTEST_DETAIL_NONFATAL)
#define EXPECT_NE(a, b) GTEST_DETAIL_BINARY(compare_ne, a, b, GTEST_DETAIL_NONFATAL)
#define EXPECT_LT(a, b) GTEST_DETAIL_BINARY(compare_lt, a, b, GTEST_DETAIL_NONFATAL)
#define EXPECT_LE(a, b) GTEST_DETAIL_BINARY(compare_le, a, b, GTEST_DETAIL_NONFATAL)
#define EXPECT_GT(a, b) GTEST_DETAIL_BINARY(compare_gt, a, b, GTEST_DETAIL_NONFATAL)
#define EXPECT_GE(a, b) GTEST_DETAIL_BINARY(compare_ge, a, b, GTEST_DETAIL_NONFATAL)
#define ASSERT_EQ(a, b) GTEST_DETAIL_BINARY(compare_eq, a, b, GTEST_DETAIL_FATAL)
#define ASSERT_NE(a, b) GTEST_DETAIL_BINARY(compare_ne, a, b, GTEST_DETAIL_FATAL)
#define ASSERT_LT(a, b) GTEST_DETAIL_BINARY(compare_lt, a, b, GTEST_DETAIL_FATAL)
#define ASSERT_LE(a, b) GTEST_DETAIL_BINARY(compare_le, a, b, GTEST_DETAIL_FATAL)
#define ASSERT_GT(a, b) GTEST_DETAIL_BINARY(compare_gt, a, b, GTEST_DETAIL_FATAL)
#define ASSERT_GE(a, b) GTEST_DETAIL_BINARY(compare_ge, a, b, GTEST_DETAIL_FATAL)
#define GTEST_ASSERT_EQ ASSERT_EQ
#define GTEST_ASSERT_NE ASSERT_NE

#define GTEST_DETAIL_STRINGS(a, b, equal, ignoring_case, on_failure)                             \
  GTEST_DETAIL_CHECK(::testing::internal::compare_c_strings(#a, #b, a, b, equal, ignoring_case), \
                     on_failure)
#define EXPECT_STREQ(a, b) GTEST_DETAIL_STRINGS(a, b, true, false, GTEST_DETAIL_NONFATAL)
#define EXPECT_STRNE(a, b) GTEST_DETAIL_STRINGS(a, b, false, false, GTEST_DETAIL_NONFATAL)
#define EXPECT_STRCASEEQ(a, b) GTEST_DETAIL_STRINGS(a, b, true, true, GTEST_DETAIL_NONFATAL)
#define EXPECT_STRCASENE(a, b) GTEST_DETAIL_STRINGS(a, b, false, true, GTEST_DETAIL_NONFATAL)
#define ASSERT_STREQ(a, b) GTEST_DETAIL_STRINGS(a, b, true, false, GTEST_DETAIL_FATAL)
#define ASSERT_STRNE(a, b) GTEST_DETAIL_STRINGS(a, b, false, false, GTEST_DETAIL_FATAL)
#define ASSERT_STRCASEEQ(a, b) GTEST_DETAIL_STRINGS(a, b, true, true, GTEST_DETAIL_FATAL)
#define ASSERT_STRCASENE(a, b) GTEST_DETAIL_STRINGS(a, b, false, true, GTEST_DETAIL_FATAL)

#define EXPECT_FLOAT_EQ(a, b) GTEST_DETAIL_BINARY(compare_float, a, b, GTEST_DETAIL_NONFATAL)
#define EXPECT_DOUBLE_EQ(a, b) GTEST_DETAIL_BINARY(compare_double, a, b, GTEST_DETAIL_NONFATAL)
#define ASSERT_FLOAT_EQ(a, b) GTEST_DETAIL_BINARY(compare_float, a, b, GTEST_DETAIL_FATAL)
#define ASSERT_DOUBLE_EQ(a, b) GTEST_DETAIL_BINARY(compare_double, a, b, GTEST_DETAIL_FATAL)
#define GTEST_DETAIL_NEAR(a, b, error, on_failure) \
  GTEST_DETAIL_CHECK(::testing::internal::compare_near(#a, #b, #error, a, b, error), on_failure)
#define EXPECT_NEAR(a, b, error) GTEST_DETAIL_NEAR(a, b, error, GTEST_DETAIL_NONFATAL)
#define ASSERT_NEAR(a, b, error) GTEST_DETAIL_NEAR(a, b, error, GTEST_DETAIL_FATAL)

// A user's predicate-formatter: EXPECT_PRED_FORMATn(format, args...).
#define EXPECT_PRED_FORMAT1(format, a) GTEST_DETAIL_CHECK(format(#a, a), GTEST_DETAIL_NONFATAL)
#define EXPECT_PRED_FORMAT2(format, a, b) \
  GTEST_DETAIL_CHECK(format(#a, #b, a, b), GTEST_DETAIL_NONFATAL)
#define ASSERT_PRED_FORMAT1(format, a) GTEST_DETAIL_CHECK(format(#a, a), GTEST_DETAIL_FATAL)
#define ASSERT_PRED_FORMAT2(format, a, b) \
  GTEST_DETAIL_CHECK(format(#a, #b, a, b), GTEST_DETAIL_FATAL)

#define GTEST_DETAIL_PRED(on_failure, pred, ...)                                             \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                              \
  if (const char* gtest_expressions[] = {GTEST_DETAIL_SPELLINGS(__VA_ARGS__)};               \
      const ::testing::AssertionResult gtest_ar =                                            \
          ::testing::internal::check_predicate(#pred, gtest_expressions, pred, __VA_ARGS__)) \
    ;                                                                                        \
  else                                                                                       \
    on_failure(gtest_ar.failure_message())
#define GTEST_DETAIL_SPELLING_1(a) #a
#define GTEST_DETAIL_SPELLING_2(a, b) #a, #b
#define GTEST_DETAIL_SPELLING_3(a, b, c) #a, #b, #c
#define GTEST_DETAIL_PICK(_1, _2, _3, name, ...) name
#define GTEST_DETAIL_SPELLINGS(...)                                                \
  GTEST_DETAIL_PICK(__VA_ARGS__, GTEST_DETAIL_SPELLING_3, GTEST_DETAIL_SPELLING_2, \
                    GTEST_DETAIL_SPELLING_1, unused)                               \
  (__VA_ARGS__)
#define EXPECT_PRED1(pred, a) GTEST_DETAIL_PRED(GTEST_DETAIL_NONFATAL, pred, a)
#define EXPECT_PRED2(pred, a, b) GTEST_DETAIL_PRED(GTEST_DETAIL_NONFATAL, pred, a, b)
#define EXPECT_PRED3(pred, a, b, c) GTEST_DETAIL_PRED(GTEST_DETAIL_NONFATAL, pred, a, b, c)
#define ASSERT_PRED1(pred, a) GTEST_DETAIL_PRED(GTEST_DETAIL_FATAL, pred, a)
#define ASSERT_PRED2(pred, a, b) GTEST_DETAIL_PRED(GTEST_DETAIL_FATAL, pred, a, b)
#define ASSERT_PRED3(pred, a, b, c) GTEST_DETAIL_PRED(GTEST_DETAIL_FATAL, pred, a, b, c)

// Exceptions: the statement runs once, in a block of its own.
#define GTEST_DETAIL_THROW(statement, exception, on_failure)                      \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                   \
  if (std::string gtest_caught = [&]() -> std::string {                           \
        try {                                                                     \
          statement;                                                              \
        } catch (const exception&) {                                              \
          return {};                                                              \
        } catch (...) {                                                           \
          return ::testing::internal::thrown_other_type();                        \
        }                                                                         \
        return "it throws nothing.";                                              \
      }();                                                                        \
      gtest_caught.empty())                                                       \
    ;                                                                             \
  else                                                                            \
    on_failure("Expected: " #statement " throws an exception of type " #exception \
               ".\n  Actual: " +                                                  \
               gtest_caught)
#define GTEST_DETAIL_ANY_THROW(statement, on_failure) \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                       \
  if ([&]() -> bool {                                 \
        try {                                         \
          statement;                                  \
        } catch (...) {                               \
          return true;                                \
        }                                             \
        return false;                                 \
      }())                                            \
    ;                                                 \
  else                                                \
    on_failure("Expected: " #statement " throws an exception.\n  Actual: it doesn't.")
#define GTEST_DETAIL_NO_THROW(statement, on_failure)         \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                              \
  if (std::string gtest_caught = [&]() -> std::string {      \
        try {                                                \
          statement;                                         \
        } catch (...) {                                      \
          return ::testing::internal::thrown_unexpectedly(); \
        }                                                    \
        return {};                                           \
      }();                                                   \
      gtest_caught.empty())                                  \
    ;                                                        \
  else                                                       \
    on_failure("Expected: " #statement " doesn't throw an exception.\n  Actual: " + gtest_caught)
#define EXPECT_THROW(statement, exception) \
  GTEST_DETAIL_THROW(statement, exception, GTEST_DETAIL_NONFATAL)
#define ASSERT_THROW(statement, exception) \
  GTEST_DETAIL_THROW(statement, exception, GTEST_DETAIL_FATAL)
#define EXPECT_ANY_THROW(statement) GTEST_DETAIL_ANY_THROW(statement, GTEST_DETAIL_NONFATAL)
#define ASSERT_ANY_THROW(statement) GTEST_DETAIL_ANY_THROW(statement, GTEST_DETAIL_FATAL)
#define EXPECT_NO_THROW(statement) GTEST_DETAIL_NO_THROW(statement, GTEST_DETAIL_NONFATAL)
#define ASSERT_NO_THROW(statement) GTEST_DETAIL_NO_THROW(statement, GTEST_DETAIL_FATAL)

// Death tests: the statement runs in a child process, which must end as
// `predicate` (on its wait status) wants, writing what `regex` finds.
#define GTEST_DETAIL_DEATH(statement, predicate, regex, on_failure)                          \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                              \
  if (::testing::internal::DeathTest gtest_death(#statement, regex); gtest_death.in_child()) \
    gtest_death.run([&]() { statement; });                                                   \
  else if (const ::testing::AssertionResult gtest_ar =                                       \
               gtest_death.verdict(gtest_death.died() && (predicate)(gtest_death.status()))) \
    ;                                                                                        \
  else                                                                                       \
    on_failure(gtest_ar.failure_message())
#define EXPECT_EXIT(statement, predicate, regex) \
  GTEST_DETAIL_DEATH(statement, predicate, regex, GTEST_DETAIL_NONFATAL)
#define ASSERT_EXIT(statement, predicate, regex) \
  GTEST_DETAIL_DEATH(statement, predicate, regex, GTEST_DETAIL_FATAL)
#define EXPECT_DEATH(statement, regex) \
  EXPECT_EXIT(statement, ::testing::internal::exited_unsuccessfully, regex)
#define ASSERT_DEATH(statement, regex) \
  ASSERT_EXIT(statement, ::testing::internal::exited_unsuccessfully, regex)
#define GTEST_HAS_DEATH_TEST 1
#define EXPECT_DEATH_IF_SUPPORTED(statement, regex) EXPECT_DEATH(statement, regex)
#define ASSERT_DEATH_IF_SUPPORTED(statement, regex) ASSERT_DEATH(statement, regex)
#define GTEST_FLAG(name) ::testing::FLAGS_gtest_##name
#define GTEST_FLAG_GET(name) GTEST_FLAG(name)
#define GTEST_FLAG_SET(name, value) (void)(GTEST_FLAG(name) = value)

// Explicit outcomes.
#define ADD_FAILURE() GTEST_DETAIL_NONFATAL("Failed")
#define ADD_FAILURE_AT(file, line)                                                       \
  ::testing::internal::AssertHelper(::testing::internal::Severity::NonFatal, file, line, \
                                    "Failed") = ::testing::Message()
#define GTEST_FAIL() GTEST_DETAIL_FATAL("Failed")
#define GTEST_SUCCEED() GTEST_DETAIL_REPORT(::testing::internal::Severity::Success, "Succeeded")
#define GTEST_SKIP() return GTEST_DETAIL_REPORT(::testing::internal::Severity::Skip, "")
#define FAIL() GTEST_FAIL()
#define SUCCEED() GTEST_SUCCEED()

#define SCOPED_TRACE(message) \
  const ::testing::internal::ScopedTrace GTEST_DETAIL_ID(gtest_trace_)(__FILE__, __LINE__, message)

// Tests.
#define GTEST_TEST_CLASS_NAME_(suite, name) suite##_##name##_Test
#define FRIEND_TEST(suite, name) friend class GTEST_TEST_CLASS_NAME_(suite, name)

// The class of a test: the fixture's, with the body the macro's block.
#define GTEST_DETAIL_TEST_CLASS(suite, name, Fixture)          \
  class GTEST_TEST_CLASS_NAME_(suite, name) : public Fixture { \
   public:                                                     \
    GTEST_TEST_CLASS_NAME_(suite, name)() = default;           \
                                                               \
   private:                                                    \
    void TestBody() override;                                  \
  }

#define GTEST_DETAIL_TEST(suite, name, Fixture)                                              \
  static_assert(sizeof(#suite) > 1 && sizeof(#name) > 1, "a test needs a suite and a name"); \
  GTEST_DETAIL_TEST_CLASS(suite, name, Fixture);                                             \
  [[maybe_unused]] static const bool GTEST_DETAIL_CAT(gtest_registered_,                     \
                                                      GTEST_TEST_CLASS_NAME_(suite, name)) = \
      ::testing::internal::add_plain_test<GTEST_TEST_CLASS_NAME_(suite, name), Fixture>(     \
          #suite, #name, __FILE__, __LINE__);                                                \
  void GTEST_TEST_CLASS_NAME_(suite, name)::TestBody()

#define TEST(suite, name) GTEST_DETAIL_TEST(suite, name, ::testing::Test)
#define GTEST_TEST(suite, name) TEST(suite, name)
#define TEST_F(fixture, name) GTEST_DETAIL_TEST(fixture, name, fixture)

#define TEST_P(fixture, name)                                                                  \
  GTEST_DETAIL_TEST_CLASS(fixture, name, fixture);                                             \
  [[maybe_unused]] static const bool GTEST_DETAIL_CAT(gtest_registered_,                       \
                                                      GTEST_TEST_CLASS_NAME_(fixture, name)) = \
      ::testing::internal::ParamSuite<fixture>::instance().add_test(                           \
          #fixture, #name, __FILE__, __LINE__, [] {                                            \
            return static_cast<::testing::Test*>(new GTEST_TEST_CLASS_NAME_(fixture, name));   \
          });                                                                                  \
  void GTEST_TEST_CLASS_NAME_(fixture, name)::TestBody()

#define INSTANTIATE_TEST_SUITE_P(prefix, fixture, ...)                                       \
  [[maybe_unused]] static const bool GTEST_DETAIL_CAT(gtest_instance_##prefix##_, fixture) = \
      ::testing::internal::ParamSuite<fixture>::instance().add_instance(#prefix, #fixture,   \
                                                                        __VA_ARGS__)
#define INSTANTIATE_TEST_CASE_P INSTANTIATE_TEST_SUITE_P

// Typed tests.
#define GTEST_DETAIL_TYPES(suite) gtest_type_params_##suite##_
#define GTEST_DETAIL_NAMES(suite) gtest_type_names_##suite##_
#define TYPED_TEST_SUITE(suite, types, ...) \
  using GTEST_DETAIL_TYPES(suite) = types;  \
  using GTEST_DETAIL_NAMES(suite) = GTEST_DETAIL_NAMER(__VA_ARGS__)
#define GTEST_DETAIL_NAMER(...) GTEST_DETAIL_NAMER_PICK(__VA_ARGS__ __VA_OPT__(, ) void)
#define GTEST_DETAIL_NAMER_PICK(first, ...) first
#define TYPED_TEST_CASE TYPED_TEST_SUITE

// The class template of a typed test, over the fixture template `suite`.
#define GTEST_DETAIL_TYPED_CLASS(class_name, suite)   \
  template <class gtest_TypeParam_>                   \
  class class_name : public suite<gtest_TypeParam_> { \
   public:                                            \
    using TestFixture = suite<gtest_TypeParam_>;      \
    using TypeParam = gtest_TypeParam_;               \
                                                      \
   private:                                           \
    void TestBody() override;                         \
  }

#define TYPED_TEST(suite, name)                                                                  \
  GTEST_DETAIL_TYPED_CLASS(GTEST_TEST_CLASS_NAME_(suite, name), suite);                          \
  [[maybe_unused]] static const bool GTEST_DETAIL_CAT(gtest_registered_,                         \
                                                      GTEST_TEST_CLASS_NAME_(suite, name)) =     \
      ::testing::internal::add_typed_test<GTEST_TEST_CLASS_NAME_(suite, name),                   \
                                          GTEST_DETAIL_TYPES(suite), GTEST_DETAIL_NAMES(suite)>( \
          "", #suite, #name, __FILE__, __LINE__);                                                \
  template <class gtest_TypeParam_>                                                              \
  void GTEST_TEST_CLASS_NAME_(suite, name)<gtest_TypeParam_>::TestBody()

#define GTEST_DETAIL_SUITE_P(suite) gtest_suite_##suite##_
#define TYPED_TEST_SUITE_P(suite) \
  namespace GTEST_DETAIL_SUITE_P(suite) {}
#define TYPED_TEST_CASE_P TYPED_TEST_SUITE_P

#define TYPED_TEST_P(suite, name)                                                   \
  namespace GTEST_DETAIL_SUITE_P(suite) {                                           \
    GTEST_DETAIL_TYPED_CLASS(name, suite);                                          \
    [[maybe_unused]] static const bool gtest_##name##_position =                    \
        ::testing::internal::add_typed_position(#suite, #name, __FILE__, __LINE__); \
  }                                                                                 \
  template <class gtest_TypeParam_>                                                 \
  void GTEST_DETAIL_SUITE_P(suite)::name<gtest_TypeParam_>::TestBody()

#define REGISTER_TYPED_TEST_SUITE_P(suite, ...)                                       \
  namespace GTEST_DETAIL_SUITE_P(suite) {                                             \
    using gtest_AllTests_ = ::testing::internal::Templates<__VA_ARGS__>;              \
    [[maybe_unused]] static const char* const gtest_registered_names_ = #__VA_ARGS__; \
  }
#define REGISTER_TYPED_TEST_CASE_P REGISTER_TYPED_TEST_SUITE_P

#define INSTANTIATE_TYPED_TEST_SUITE_P(prefix, suite, types, ...)                                  \
  [[maybe_unused]] static const bool GTEST_DETAIL_CAT(gtest_typed_instance_##prefix##_, suite) =   \
      ::testing::internal::TypedSuiteInstance<GTEST_DETAIL_SUITE_P(suite)::gtest_AllTests_, types, \
                                              GTEST_DETAIL_NAMER(__VA_ARGS__)>::                   \
          add(#prefix, #suite, GTEST_DETAIL_SUITE_P(suite)::gtest_registered_names_)
#define INSTANTIATE_TYPED_TEST_CASE_P INSTANTIATE_TYPED_TEST_SUITE_P

// Runs the tests that the command line selects; returns 0 when every one
// passed (a run with failures ends the process with status 101).
inline int RUN_ALL_TESTS() {
  return ::testing::internal::run_all_tests();
}
