#pragma once
// A deterministic sample project for benchmarks: 2,000 text documents of
// 250 words each (500,000 words) in 20 chapter folders, with realistic
// paragraphs, some marks, headings and comments.
#include <cstdint>
#include <random>

#include "project/model/project.h"

namespace wrenmoor::bench {

struct SampleProjectShape {
  int chapters = 20;
  int scenes_per_chapter = 100;
  int words_per_scene = 250;
  std::uint32_t seed = 20240501;
};

// A version 4 id drawn from a seeded generator.
Uuid seeded_id(std::mt19937& random);

// The same project on every call with the same shape: ids, times and text
// come from a seeded generator.
Project build_sample_project(const SampleProjectShape& shape = {});

}  // namespace wrenmoor::bench
