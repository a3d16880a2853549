// The plotting tool's parsing pipeline on its own: many more batches than
// its ring holds, so that every slot is filled again and again while
// workers parse and consumers take, reach every consumer whole and in file
// order; a consumer's failure reaches the reader; a pipeline given up
// midway stops its threads.

#include "plot/line_batch.h"
#include "plot/parse_pipeline.h"

#include "framework/base/lines/thread_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Data line n of the input: the point (n, n % 7), with some lines blank
// and some unreadable.
LineBatch::Kind KindOf(std::uint64_t n)
{
    if (n % 29 == 3)
        return LineBatch::Kind::blank;
    return n % 13 == 5 ? LineBatch::Kind::unreadable : LineBatch::Kind::point;
}
std::string LineOf(std::uint64_t n)
{
    const LineBatch::Kind kind = KindOf(n);
    if (kind == LineBatch::Kind::blank)
        return " ";
    if (kind == LineBatch::Kind::unreadable)
        return "bad " + std::to_string(n);
    return std::to_string(n) + " " + std::to_string(n % 7);
}
bool IsPointOf(const SpectrumPoint& point, std::uint64_t n)
{
    return point.x == static_cast<double>(n) && point.y == static_cast<double>(n % 7);
}

// What one consumer took: batches and lines in the order they came, and
// the first thing out of order or misread.
struct Taken {
    std::size_t batches = 0;
    std::uint64_t lines = 0;
    std::string fault;

    void Take(const LineBatch& batch)
    {
        if (!fault.empty())
            return;
        if (batch.FirstLine() != lines || batch.Kinds().size() != batch.Lines()) {
            fault = "batch " + std::to_string(batch.FirstLine()) + " came after line " + std::to_string(lines);
            return;
        }
        const std::vector<SpectrumPoint>& points = batch.Points();
        std::size_t point = 0;
        for (const LineBatch::Kind kind : batch.Kinds()) {
            const bool isPoint = kind == LineBatch::Kind::point;
            if (kind != KindOf(lines) || (isPoint && (point == points.size() || !IsPointOf(points[point], lines)))) {
                fault = "line " + std::to_string(lines) + " misread";
                return;
            }
            point += isPoint ? 1 : 0;
            ++lines;
        }
        if (point != points.size())
            fault = "batch " + std::to_string(batch.FirstLine()) + " has points of no line";
        ++batches;
    }
};

// Consumers that each record what they take; consumer `failing` throws
// when it has taken `failAt` batches.
std::vector<ParsePipeline::Consume> Recorders(std::vector<Taken>& taken, std::size_t failing = SIZE_MAX,
                                              std::size_t failAt = 0)
{
    std::vector<ParsePipeline::Consume> consumers;
    for (std::size_t i = 0; i < taken.size(); ++i)
        consumers.emplace_back([&taken, i, failing, failAt](const LineBatch& batch) {
            if (i == failing && taken[i].batches == failAt)
                throw std::runtime_error("consumer failed");
            taken[i].Take(batch);
        });
    return consumers;
}

// Fills and submits `batches` batches of 0 .. `most` lines (an empty batch
// as the reader submits one at the end of a file that fills its last
// batch); answers the lines submitted.
std::uint64_t Feed(ParsePipeline& pipeline, std::size_t batches, std::size_t most)
{
    std::uint64_t line = 0;
    for (std::size_t b = 0; b < batches; ++b) {
        LineBatch& batch = pipeline.Next(line);
        for (std::size_t i = 0; i < b % (most + 1); ++i)
            batch.Append(LineOf(line++));
        pipeline.Submit();
    }
    return line;
}

struct FlowCase {
    unsigned workers;
    std::size_t consumers;
};

TEST(ParsePipeline, EveryConsumerTakesEveryBatchWholeAndInOrder)
{
    const FlowCase cases[] = {{1, 1}, {2, 3}, {8, 4}};
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.consumers) + " consumers");
        std::vector<Taken> taken(c.consumers);
        ParsePipeline pipeline(c.workers, Recorders(taken));
        const std::uint64_t lines = Feed(pipeline, 600, 9);
        pipeline.Finish();
        for (const Taken& t : taken) {
            EXPECT_EQ(t.fault, "");
            EXPECT_EQ(t.batches, 600u);
            EXPECT_EQ(t.lines, lines);
        }
    }
}

TEST(ParsePipeline, AConsumersFailureReachesTheReader)
{
    struct FailCase {
        const char* name;
        std::size_t failing;
        std::size_t failAt;
    };
    const FailCase cases[] = {
        {"the first consumer on the first batch", 0, 0},
        {"the last consumer after the ring has turned", 2, 100},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Taken> taken(3);
        std::string failure;
        {
            ParsePipeline pipeline(2, Recorders(taken, c.failing, c.failAt));
            try {
                Feed(pipeline, 600, 3);
                pipeline.Finish();
            } catch (const std::runtime_error& e) {
                failure = e.what();
            }
        }  // every thread is stopped, batches still in the ring
        EXPECT_EQ(failure, "consumer failed");
        EXPECT_EQ(taken[c.failing].batches, c.failAt);
        for (const Taken& t : taken)
            EXPECT_EQ(t.fault, "");
    }
}

TEST(ParsePipeline, GivenUpMidwayItStopsItsThreads)
{
    std::vector<Taken> taken(2);
    std::uint64_t lines = 0;
    {
        ParsePipeline pipeline(4, Recorders(taken));
        lines = Feed(pipeline, 200, 5);
    }  // no Finish: a reader whose file failed
    for (const Taken& t : taken) {
        EXPECT_EQ(t.fault, "");
        EXPECT_LE(t.lines, lines);
    }
}

// The parsing threads are as many as every other parallel part takes:
// SPECTREL_THREADS sets them (the setting put back afterwards).
TEST(ParsePipeline, TheThreadsFollowTheThreadSetting)
{
    const char* before = std::getenv(spectrel::kThreadsVariable);
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const struct {
        const char* setting;
        unsigned parse;  // ParseWorkers()
        unsigned range;  // RangeWorkers(2)
    } cases[] = {{"1", 1, 1}, {"3", 1, 1}, {"6", 4, 4}, {"40", 8, 38}};
    for (const auto& c : cases) {
        ::setenv(spectrel::kThreadsVariable, c.setting, 1);
        EXPECT_EQ(ParseWorkers(), c.parse) << c.setting;
        EXPECT_EQ(RangeWorkers(2), c.range) << c.setting;
    }
    if (saved)
        ::setenv(spectrel::kThreadsVariable, saved->c_str(), 1);
    else
        ::unsetenv(spectrel::kThreadsVariable);
}

}  // namespace
