#pragma once
// Cluster runs: `mpirun -n K quillbrook-run --streams per-iteration ...`
// splits a Monte Carlo run's iterations across K processes (with threads
// inside each): process r runs iterations r, r + K, ... and sends each
// one's values, lines and messages, tagged with its number, to process 0,
// which folds them in order. Only process 0 writes files and shows
// messages. Every process reads the inputs itself; process 0 compares their
// digests first and stops with a message naming a file that differs.

#include "core/PerIterationRun.h"

#include <optional>
#include <string>

namespace qb {
class CFenlowDoc;
struct RunSetup;
}

namespace qb::cli {

struct RunnerOptions;

struct Cluster {
    int rank = 0;  // this process
    int size = 1;  // processes of the run
};

// The processes a launcher (mpirun, srun) started this one among, from its
// environment (OMPI_COMM_WORLD_SIZE, PMI_SIZE, MV2_COMM_WORLD_SIZE); 1 when
// none says more.
int LauncherRanks();

// Starts MPI for the life of the object when the runner is built with it
// and a launcher started it among several processes; otherwise a cluster of
// the one process.
class ClusterSession {
public:
    ClusterSession(int& argc, char**& argv);
    ~ClusterSession();
    ClusterSession(const ClusterSession&) = delete;
    ClusterSession& operator=(const ClusterSession&) = delete;

private:
    bool m_Started = false;
};

// The cluster of this process (one process before or without a session).
const Cluster& TheCluster();
// Whether this runner was built with MPI.
bool BuiltWithMpi();

// The usage error of running among several processes: a runner built
// without MPI that a launcher started as one of several, or a run that
// cannot be split (a single run, sequential streams, --check, --write-scenario).
// `withMpi`: whether the runner was built with it; `ranks`: the processes of
// its MPI cluster.
std::optional<std::string> ClusterProblem(const RunnerOptions& options, const RunSetup& run, int launcherRanks,
                                          bool withMpi, int ranks);

// Every process: the digests of the inputs each read go to process 0, which
// shows an error naming the first file that differs; false then on every
// process. True at once for a cluster of one.
bool InputsAgree(const CFenlowDoc& doc);

// Process 0: the runner takes the other processes' iterations from them.
void TakeRemoteIterations(PerIterationRunner& runner);

// Processes above 0: the run's draws made as process 0 makes them (without
// writing the flow file), then this process's iterations sent to process 0.
// The exit code.
int RunRemoteIterations(CFenlowDoc& doc, const RunSetup& run, const PerIterationPlan& plan);

}  // namespace qb::cli
