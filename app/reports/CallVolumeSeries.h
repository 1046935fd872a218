// CallVolumeSeries.h: calls counted by length and by the hour of their start,
// as the call volume charts and the agent summary show them.
#pragma once

#include "ReportDataStore.h"

#include <cstdint>

// The twelve length buckets: a call falls into the first whose bound lies above
// its length; the last takes every longer call.
class CLengthDistribution {
public:
    // A negative length is no length: it is not counted.
    void Add(int64_t seconds);
    // One point a bucket, the longest calls first, each labelled with its count.
    CSeries Series() const;

private:
    int m_counts[12] = {};
};

// The hours of the day in local time.
class CHourDistribution {
public:
    // A start time of 0 is a header without one, not a call at midnight of
    // 1970: it is not counted.
    void Add(int32_t startTime);
    // 24 points from midnight, labelled "12:00 am" to "11:00 pm".
    CSeries Series() const;

private:
    int m_counts[24] = {};
};
