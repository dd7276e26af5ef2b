/*
 * Drives runLaneRelay with a stream of numbers whose squares must come out in the order the
 * numbers were taken, with one thread and with several. A lane takes an item into its own slot,
 * works on it there and finishes it from there. The counter and the result list have no lock, so
 * the tests depend on take calls not overlapping each other, nor finish calls, while work touches
 * just its lane's slot. The relay returns true when it was ended before the stream was known to be
 * used up.
 */
#include "core/lane_relay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace korvane {
namespace {

// Items are numbers 0 ... count-1; each lane's work squares its number.
struct Squares {
    // There is one slot per lane, so lanes must be at least the thread count given to the relay.
    explicit Squares(std::size_t lanes, std::size_t count) : held(lanes), count(count) {}

    // The steps hold a pointer to this object, so it must stay in place and outlive the run.
    LaneSteps steps()
    {
        LaneSteps s;
        s.take = [this](std::size_t lane) {
            // The check comes before the slot is touched, so asking again after the end is
            // harmless and gives the same answer.
            if (next == count)
                return Taken::none;
            held[lane] = {next++, 0};
            // next has already moved on: with a count of 10, taking number 9 makes it 10, and that
            // item is reported as the last.
            return sayLast && next == count ? Taken::lastItem : Taken::item;
        };
        s.work = [this](std::size_t lane) { held[lane].square = held[lane].number * held[lane].number; };
        s.finish = [this](std::size_t lane) {
            finished.push_back(held[lane].square);
            // The size is compared after the push, so a stopAfter of 40 ends the run with 40
            // results. Zero never matches, because the size is then at least 1.
            return finished.size() != stopAfter;
        };
        return s;
    }

    struct Item {
        std::size_t number = 0;
        std::size_t square = 0;
    };
    std::vector<Item> held;
    std::size_t count;
    std::size_t next = 0;
    std::size_t stopAfter = 0;  // 0: never
    bool sayLast = false;       // take tells when it takes the last item
    std::vector<std::size_t> finished;
};

TEST(LaneRelay, EveryItemIsFinishedOnceInTheOrderTaken)
{
    for (unsigned threads : {1u, 2u, 5u}) {
        Squares squares(threads, 500);
        EXPECT_FALSE(runLaneRelay(threads, squares.steps()));
        ASSERT_EQ(squares.finished.size(), 500u) << threads << " threads";
        for (std::size_t i = 0; i < 500; ++i)
            EXPECT_EQ(squares.finished[i], i * i) << "item " << i << " with " << threads << " threads";
    }
}

TEST(LaneRelay, AFinishThatEndsTheRunKeepsEveryItemFinishedBeforeIt)
{
    for (unsigned threads : {1u, 3u}) {
        Squares squares(threads, 100);
        squares.stopAfter = 40;
        EXPECT_TRUE(runLaneRelay(threads, squares.steps())) << "items were left";
        ASSERT_EQ(squares.finished.size(), 40u);
        // Numbers start at 0, so the fortieth item is 39.
        EXPECT_EQ(squares.finished.back(), 39u * 39u);
    }
}

TEST(LaneRelay, EndingAtTheLastItemIsAnEarlyEndOnlyWhenTakeHadNotSaidItWasTheLast)
{
    for (unsigned threads : {1u, 3u}) {
        Squares told(threads, 10);
        told.sayLast = true;
        told.stopAfter = 10;
        EXPECT_FALSE(runLaneRelay(threads, told.steps())) << threads << " threads";
        EXPECT_EQ(told.finished.size(), 10u);
    }
    // One lane keeps the outcome fixed: with more, another lane could already have met the end of
    // the stream when the tenth item finishes.
    Squares untold(1, 10);
    untold.stopAfter = 10;
    EXPECT_TRUE(runLaneRelay(1, untold.steps()));
    EXPECT_EQ(untold.finished.size(), 10u);
}

TEST(LaneRelay, WhatAStepThrowsReachesTheCallerOnceEveryLaneHasStopped)
{
    for (unsigned threads : {1u, 4u}) {
        Squares squares(threads, 1000);
        LaneSteps steps = squares.steps();
        // The original step is copied out first, because the replacement below still calls it.
        const auto work = steps.work;
        steps.work = [&](std::size_t lane) {
            if (squares.held[lane].number == 7)
                throw std::runtime_error("no room");
            work(lane);
        };
        // Number 7 fails, so at most the seven items 0 to 6 can be finished.
        EXPECT_THROW(runLaneRelay(threads, steps), std::runtime_error);
        // Nothing after the failed item is finished.
        EXPECT_LE(squares.finished.size(), 7u);
    }
}

TEST(LaneRelay, AnEmptyStreamFinishesNothing)
{
    Squares squares(3, 0);
    EXPECT_FALSE(runLaneRelay(3, squares.steps()));
    EXPECT_TRUE(squares.finished.empty());
}

}  // namespace
}  // namespace korvane
