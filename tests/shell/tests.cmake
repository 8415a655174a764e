lorvan_test(shell_number_format ${CMAKE_CURRENT_LIST_DIR}/NumberFormatTest.cpp)
