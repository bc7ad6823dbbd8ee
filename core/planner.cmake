# planner, c_ffi and the library (to come)
