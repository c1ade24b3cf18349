/*
 * Runs PutText() against a stream buffer of limited room and checks three things: the bytes that
 * arrived, the state of the stream and the number of flushes. The table covers plain streams,
 * whose bytes go straight to the buffer, and failed or unit-buffered ones, which go through
 * write(). Two more tests cover a tied stream and one that is set to throw.
 */
#include "records/put_text.h"

#include <gtest/gtest.h>

#include <ios>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

// Room for `room` bytes; past that it refuses them, or throws when asked
// to, and it counts how often it is flushed.
class SmallBuffer : public std::streambuf {
 public:
  // `room` may be at most the 16 bytes of bytes_; it is not checked.
  explicit SmallBuffer(std::size_t room, bool throws = false)
      : throws_(throws) {
    // The inherited xsputn() fills this area and then calls overflow(), so with room for 2, "abc"
    // leaves "ab" behind and fails on the third byte.
    setp(bytes_, bytes_ + room);
  }
  std::string Text() const { return std::string(pbase(), pptr()); }
  int syncs() const { return syncs_; }

 private:
  int overflow(int /*byte*/) override {
    if (throws_) throw std::bad_alloc();
    // End of file makes sputn() return fewer bytes than asked, which PutText() turns into badbit.
    return traits_type::eof();
  }
  int sync() override {
    ++syncs_;
    return 0;
  }

  char bytes_[16];
  bool throws_;
  int syncs_ = 0;
};

TEST(PutTextTest, WritesAsWriteDoes) {
  constexpr std::ios_base::iostate kGood = std::ios_base::goodbit;
  constexpr std::ios_base::iostate kFailed = std::ios_base::failbit;
  constexpr std::ios_base::iostate kBad = std::ios_base::badbit;
  constexpr std::ios_base::fmtflags kPlain{};
  constexpr std::ios_base::fmtflags kUnit = std::ios_base::unitbuf;
  const struct {
    const char* what;
    std::size_t room;
    bool throws;
    std::ios_base::iostate state_before;
    std::ios_base::fmtflags flags;
    const char* written;
    std::ios_base::iostate state_after;
    int syncs;
  } cases[] = {
      {"fits", 16, false, kGood, kPlain, "abc", kGood, 0},
      {"failed stream", 16, false, kFailed, kPlain, "", kFailed, 0},
      {"short write", 2, false, kGood, kPlain, "ab", kBad, 0},
      {"buffer throws", 2, true, kGood, kPlain, "ab", kBad, 0},
      {"unit-buffered", 16, false, kGood, kUnit, "abc", kGood, 1},
  };
  for (const auto& c : cases) {
    SmallBuffer buffer(c.room, c.throws);
    std::ostream out(&buffer);
    out.setstate(c.state_before);
    // The flags are added to the defaults. With unitbuf set, the sentry inside write() flushes
    // once as it ends, hence the one sync expected.
    out.flags(out.flags() | c.flags);
    PutText(out, "abc");
    EXPECT_EQ(buffer.Text(), c.written) << c.what;
    EXPECT_EQ(out.rdstate(), c.state_after) << c.what;
    EXPECT_EQ(buffer.syncs(), c.syncs) << c.what;
  }
}

// A tie sends PutText() through write(), whose sentry flushes the tied stream before the bytes go
// out.
TEST(PutTextTest, FlushesTheTiedStreamFirst) {
  SmallBuffer tied_buffer(16);
  std::ostream tied(&tied_buffer);
  SmallBuffer buffer(16);
  std::ostream out(&buffer);
  out.tie(&tied);
  PutText(out, "abc");
  EXPECT_EQ(tied_buffer.syncs(), 1);
  EXPECT_EQ(buffer.Text(), "abc");
}

TEST(PutTextTest, PassesTheBufferExceptionOnWhenAsked) {
  SmallBuffer buffer(2, true);
  std::ostream out(&buffer);
  // With badbit in the exception mask, write() sets the bit and rethrows the buffer's own
  // exception, so std::bad_alloc arrives and not std::ios_base::failure.
  out.exceptions(std::ios_base::badbit);
  EXPECT_THROW(PutText(out, "abc"), std::bad_alloc);
  EXPECT_TRUE(out.bad());
}

}  // namespace
