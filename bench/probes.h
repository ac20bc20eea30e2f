#ifndef PROBES_H
#define PROBES_H

// The measurements, each run in a process of its own by the driver. Each prints its results
// on standard output as "name value" lines and returns the process's exit status.

// Ticks of Timer5 per second, and CPU seconds per second, of the window at rest.
int measurePickCounter(double seconds);
// The same for a bare 1 ms QTimer in the same event loop, and for a loop on a 1 ms timerfd.
int measureQTimer(double seconds);
int measureKernelTimer(double seconds);
// When each phase of a question cycle begins, against when it should, over `cycles` cycles.
int measurePhases(int cycles);
// Exec to the first painted frame of the window, and its peak memory.
int measureStartup();
// Picture decodes at the window's creation and over a question cycle.
int measureDecodes();
// Keeps one core busy until killed.
int spin();

#endif // PROBES_H
