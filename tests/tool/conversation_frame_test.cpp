// The framed messages of the shell's conversation: whole frames come out as
// they went in, however the bytes arrive; a frame above the limit or of an
// unknown kind stops the reader.

#include "framework/base/desktop/conversation_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace conv = spectrel::conversation;

// Checks the framing from both ends: streams built by EncodeFrame go into a FrameReader in pieces
// and must come out as the same messages, and bytes written by hand must give the right status.
// Those bytes show the layout: a four-byte length, high byte first, then the kind and the body,
// with the kind counted in the length.
TEST(ConversationFrame, MessagesComeOutWholeWhateverTheChunks)
{
    // The byte FC is not valid UTF-8 here, so the body must pass through as bytes.
    const std::string execute = "[open(\"/d/a \xFC.asc\")]";
    const std::string stream = conv::EncodeFrame(conv::Kind::Initiate, conv::InitiateBody("spectrel", "system")) +
                               conv::EncodeFrame(conv::Kind::Execute, execute) +
                               conv::EncodeFrame(conv::Kind::Terminate, "");
    // Chunks of 1 and 3 split even the length; the whole stream brings three frames in one Append,
    // which is why Next is called until nothing is ready.
    for (const std::size_t chunk : {std::size_t {1}, std::size_t {3}, stream.size()}) {
        conv::FrameReader reader;
        std::vector<conv::Message> messages;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            reader.Append(stream.data() + at, std::min(chunk, stream.size() - at));
            conv::Message message;
            while (reader.Next(message) == conv::FrameReader::Status::Ready)
                messages.push_back(message);
        }
        ASSERT_EQ(messages.size(), 3u) << "chunk " << chunk;
        std::string application;
        std::string topic;
        EXPECT_TRUE(conv::SplitInitiateBody(messages[0].body, application, topic));
        EXPECT_EQ(application, "spectrel");
        EXPECT_EQ(topic, "system");
        EXPECT_EQ(messages[1].kind, conv::Kind::Execute);
        EXPECT_EQ(messages[1].body, execute);
        EXPECT_EQ(messages[2].kind, conv::Kind::Terminate);
    }
}

struct BadFrame {
    const char* name;
    std::string bytes;
    conv::FrameReader::Status status;
};

class ConversationBadFrame : public ::testing::TestWithParam<BadFrame> {};

TEST_P(ConversationBadFrame, StopsTheReader)
{
    conv::FrameReader reader;
    reader.Append(GetParam().bytes.data(), GetParam().bytes.size());
    conv::Message message;
    EXPECT_EQ(reader.Next(message), GetParam().status);
}

// The sizes are given because a string made from the bare literal would end at its first zero
// byte. Hex 1000 is 4096, the longest length let through, and 1001 is one more. "E" stands in a
// literal of its own, as it would otherwise be read as part of the hex escape.
const BadFrame kBadFrames[] = {
    // Refused from the length alone, before the body has come.
    {"over the limit", std::string("\x00\x00\x10\x01", 4), conv::FrameReader::Status::Oversized},
    {"huge", std::string("\xFF\xFF\xFF\xFF", 4), conv::FrameReader::Status::Oversized},
    {"empty frame", std::string("\x00\x00\x00\x00", 4), conv::FrameReader::Status::Malformed},
    {"unknown kind", std::string("\x00\x00\x00\x01Z", 5), conv::FrameReader::Status::Malformed},
    {"at the limit, not all there",
     std::string("\x00\x00\x10\x00"
                 "E",
                 5),
     conv::FrameReader::Status::Incomplete},
};

// gtest takes just letters, digits and underscores in these names: "over the limit" becomes
// over_the_limit.
INSTANTIATE_TEST_SUITE_P(Table, ConversationBadFrame, ::testing::ValuesIn(kBadFrames), [](const auto& row) {
    std::string name;
    for (const char ch : std::string(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(ConversationFrame, InitiateWithoutSeparatorIsRefused)
{
    std::string application;
    std::string topic;
    EXPECT_FALSE(conv::SplitInitiateBody("spectrelsystem", application, topic));
}

}  // namespace
