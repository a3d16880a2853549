#pragma once
// Clang's thread-safety annotations, so that the compiler checks which lock
// guards which member (-Wthread-safety under clang); empty under other
// compilers. The names are stable: other headers mark their members with
// them.
//
//   SPECTREL_CAPABILITY(name)      a class that is a lock
//   SPECTREL_SCOPED_CAPABILITY     a class whose objects hold a lock while live
//   SPECTREL_GUARDED_BY(lock)      a member read and written only under `lock`
//   SPECTREL_PT_GUARDED_BY(lock)   what a pointer member points to, likewise
//   SPECTREL_REQUIRES(lock...)     a function called only with `lock` held
//   SPECTREL_EXCLUDES(lock...)     a function called only without it
//   SPECTREL_ACQUIRE(lock...)      a function that takes `lock` (none: this)
//   SPECTREL_RELEASE(lock...)      a function that gives it back
//   SPECTREL_RETURN_CAPABILITY(x)  a function that answers the lock `x`
//   SPECTREL_NO_THREAD_SAFETY_ANALYSIS  a function the analysis leaves alone

#if defined(__clang__)
#define SPECTREL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define SPECTREL_THREAD_ANNOTATION(x)
#endif

#define SPECTREL_CAPABILITY(name) SPECTREL_THREAD_ANNOTATION(capability(name))
#define SPECTREL_SCOPED_CAPABILITY SPECTREL_THREAD_ANNOTATION(scoped_lockable)
#define SPECTREL_GUARDED_BY(lock) SPECTREL_THREAD_ANNOTATION(guarded_by(lock))
#define SPECTREL_PT_GUARDED_BY(lock) SPECTREL_THREAD_ANNOTATION(pt_guarded_by(lock))
#define SPECTREL_REQUIRES(...) SPECTREL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define SPECTREL_EXCLUDES(...) SPECTREL_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define SPECTREL_ACQUIRE(...) SPECTREL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define SPECTREL_RELEASE(...) SPECTREL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define SPECTREL_RETURN_CAPABILITY(x) SPECTREL_THREAD_ANNOTATION(lock_returned(x))
#define SPECTREL_NO_THREAD_SAFETY_ANALYSIS SPECTREL_THREAD_ANNOTATION(no_thread_safety_analysis)
