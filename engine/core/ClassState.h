#pragma once
// Class-level state outlives every World: a class that keeps some registers,
// beside its declaration, how it goes back to a new process's state, and a
// test starts clean with one call to ResetClassState() instead of a list of
// its own that a new static could be missing from.
//
//   static void ResetForTests();
//   static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);
namespace engine {

// Adds `reset` (once, however often it is registered); true, for the
// registering member's initialiser.
bool RegisterClassReset(void (*reset)());

// Every registered reset, in the order of registration.
void ResetClassState();

}  // namespace engine
